#pragma once
#include "platform/engine/component.h"

namespace umb {

class GameObject;
class Image;
class Text;

/// One level of the level select: locked (a lock), open (its number, "--:--") or done (its best time).
/// The root of the "Menus/LevelButton" template.
class LevelButton : public Component {
 public:
  static constexpr const char* kTemplatePath = "Menus/LevelButton";

  GameObject* lockImage = nullptr;
  Text* levelName = nullptr;
  Text* timeLbl = nullptr;
  /// 0-based level index; -1 until set.
  int levelNumber = -1;

  // The look of the three states (set by the template).
  Image* background = nullptr;
  Image* rim = nullptr;
  GameObject* doneMark = nullptr;
  /// The soft light around a level that is open and not done yet: the next one to play.
  GameObject* nextGlow = nullptr;

  void SetLevelNumber(int level);
  /// Reads the progress store: locked or open, the time text. The first level of an unlocked area is
  /// unlocked there and then.
  void UpdateLevelStatus();
  /// Forwards the level and whether it shows locked to the level select of the scene.
  void onButtonTouched();

  bool IsShownLocked() const;
  /// "{0:00}:{1:00}" of whole minutes and seconds, "--:--" for no time.
  static std::string FormatBestTime(float seconds);

  static GameObject* BuildTemplate(Transform* parent);
};

}  // namespace umb
