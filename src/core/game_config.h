#pragma once
#include <array>
#include <string>
#include <string_view>

#include "core/area_config.h"
#include "persistence/data_helper.h"

namespace umb {

/// The game's fixed constants, scene names and the area table.
struct GameConfig {
  static constexpr std::string_view SCENE_MAIN_MENU = "_00_MenuScene";
  static constexpr std::string_view SCENE_LEVEL_SELECT = "Level_zSelect";
  static constexpr std::string_view SCENE_STATS = "_01_StatsScene";
  static constexpr std::string_view SCENE_INFO = "_04_InfoScene";
  static constexpr std::string_view SCENE_GAME_END = "Level_ThankYou";
  static constexpr std::string_view SCENE_LEVEL = "Level_Scene";
  static constexpr std::string_view SCENE_EDIT_LEVEL = "EditorScene1";
  static constexpr std::string_view SCENE_EDIT_LEVEL_LIST = "EditLevelSelection";
  static constexpr std::string_view SCENE_EDITOR_FUNCTIONS = "EditorFunctions";
  static constexpr std::string_view SCENE_ONLINE_LEVEL_LIST = "OnlineLevelScene";

  static constexpr int MAX_AREA = 6;
  static constexpr int MAX_LEVELS = 100;
  static constexpr int MAX_LEVEL_PER_AREA = 20;
  static constexpr int MAX_LEVEL_PER_ROW = 5;  // buttons per row on the level-select pages
  static constexpr float TRANSITION_TIME_FAST = 4.0f;    // fade speed
  static constexpr float TRANSITION_TIME_NORMAL = 2.0f;  // fade speed
  static constexpr float GRAVITY_CHANGE_TIME = 2.0f;     // seconds
  static constexpr std::string_view TAG_PLAYER = "Player";
  static constexpr std::string_view kWatchAdsItem = "umbrafen.rewardedvideo";
  static constexpr int VERSION_CHECK_NEW_REVIEW = DataHelper::VERSION_CHECK_NEW_REVIEW;
  static constexpr int VERSION_CHECK_NEW_LEVEL_SYSTEM = DataHelper::VERSION_CHECK_NEW_LEVEL_SYSTEM;

  /// Settings, not constants: the app may replace them at start (UMB_STORE_URL / UMB_DATABASE_URL, see LoadSettings).
  static inline std::string STORE_URL = "https://umbrafen.example/store";
  /// Empty: the embedded backend in the profile folder.
  static inline std::string DATABASE_URL;
  /// Takes STORE_URL and DATABASE_URL from the environment when set there.
  static void LoadSettings();

  static constexpr std::array<std::string_view, 5> areaNameArray = {"UMBRAFEN", "ABADDON", "HARDER", "DEADZONE",
                                                                    "GRAVITY"};
  static constexpr std::array<AreaConfig, MAX_AREA> AREA_LIST = {{
      {"UMBRAFEN", 0, 0, 19, -1, false},
      {"ABADDON", 1, 20, 39, -1, true},
      {"HARDER", 2, 40, 59, -1, true},
      {"DEADZONE", 3, 60, 79, -1, true},
      {"GRAVITY", 4, 80, 89, -1, true},
      {"DOOR", 5, 90, 99, 15, true},
  }};
};

}  // namespace umb
