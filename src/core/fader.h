#pragma once
#include <string>

#include "core/value_types.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace umb {

/// The full-screen fade of a scene change: fades to the colour, loads the target scene while covered, keeps
/// itself across the load, then fades back (at once, or when DoFadeOutLoading is called) and removes itself.
class Fader : public Component {
 public:
  Rgba fadeColor{0, 0, 0, 1};
  float alpha = 0;
  float fadeSpeed = 2.0f;
  std::string sceneName;
  bool autoStart = true;

  /// Begins the fade to the colour.
  void StartFade() { _started = true; }
  /// Uncovers the screen once the new scene is there (the play scene calls it when its level is built).
  void DoFadeOutLoading();

  bool isFadingIn() const { return _fadingIn; }
  bool isLoadStarted() const { return _loadStarted; }

  void Awake() override;
  void OnDestroy() override;
  void OnGUI() override;

 private:
  void OnSceneLoaded(const std::string& name);

  bool _started = false;
  bool _fadingIn = false;
  bool _loadStarted = false;
  bool _sceneLoaded = false;
  bool _fadeInRequested = false;
  Event<const std::string&>::Id _loadedListener = 0;
};

}  // namespace umb
