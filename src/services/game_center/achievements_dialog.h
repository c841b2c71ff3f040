#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/game_services.h"
#include "ui/dialogs/dialog.h"

namespace umb {

class Image;
class Text;

/// The platform's achievements screen: all 25 achievements as tiles with a progress bar each, unlocked ones
/// lit with a star, locked ones dim with a padlock.
class AchievementsDialog : public Dialog {
 public:
  static constexpr const char* kTemplatePath = "Dialogs/AchievementsDialog";
  static constexpr int kCount = 25;

  /// Created, shown and loading; null when the template is missing.
  static AchievementsDialog* ShowDialog();

  /// Progress of one achievement in 0..1 from the platform's state (percent, or steps for counters).
  static float ProgressOf(int index, const std::vector<AchievementState>& states);

  void Load();
  bool isLoaded() const { return _loaded; }
  int UnlockedCount() const;
  float Progress(int index) const { return _progress[static_cast<size_t>(index)]; }
  bool IsUnlocked(int index) const { return Progress(index) >= 1.0f; }
  const std::string& StatusText() const;
  void OnButtonCloseTouched();

  struct Tile {
    GameObject* object = nullptr;
    Image* background = nullptr;
    Image* icon = nullptr;
    Text* title = nullptr;
    Text* description = nullptr;
    Image* bar = nullptr;
    Text* count = nullptr;
  };
  // Parts of the template.
  std::array<Tile, kCount> _tiles{};
  Text* _summaryText = nullptr;
  Text* _statusText = nullptr;

  static GameObject* BuildTemplate(Transform* parent);

 private:
  void Refresh();
  std::array<float, kCount> _progress{};
  int _currentLevel = 0;
  bool _loaded = false;
  bool _failed = false;
};

}  // namespace umb
