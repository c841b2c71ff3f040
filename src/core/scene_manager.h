#pragma once
#include <string>
#include <string_view>

namespace umb {

class Fader;

/// Scene changes (always through the fade, or at once without it) and the unlocking of levels and areas.
class SceneManager {
 public:
  static SceneManager& Instance();

  /// loadScene(sceneName, 2.0, true).
  Fader* loadScene(std::string_view sceneName);
  /// Fades to black at `speed`, loads the scene, then fades back (held until DoFadeOutLoading when
  /// `autoStart` is false). Resets the time scale to 1 and hides every dialog. Null for an unknown scene.
  Fader* loadScene(std::string_view sceneName, float speed, bool autoStart);
  /// Time scale 1, dialogs hidden, scene loaded at the end of this frame without a fade.
  bool LoadSceneNoFade(std::string_view sceneName);
  void loadLevel(int level);
  /// The stored current level, or the ending once it is 100 or more.
  void loadCurrentLevel();
  void loadMainMenu();

  /// After a built-in level is won or skipped: opens and stores the next level (and its area), or the lowest
  /// level still locked after the last one; with every level open the current level becomes 100.
  void unlockNextLevel();
  /// The first area holding `level`; 0 when none does.
  static int GetAreaIndexByLevel(int level);
  /// Opens every locked area whose required level `level` has reached, with its first level.
  void CheckUnlockAreaByCondition(int level);

 private:
  SceneManager() = default;
  void OpenLevel(int level);
};

}  // namespace umb
