#include "core/fader.h"

#include "platform/engine/game_object.h"
#include "platform/engine/gui.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/log/debug.h"

namespace umb {

void Fader::Awake() {
  _loadedListener = Scenes::sceneLoaded().AddListener([this](const std::string& name) { OnSceneLoaded(name); });
}

void Fader::OnDestroy() { Scenes::sceneLoaded().RemoveListener(_loadedListener); }

void Fader::OnSceneLoaded(const std::string& name) {
  if (!_loadStarted || name != sceneName) return;
  _sceneLoaded = true;
  if (autoStart || _fadeInRequested) _fadingIn = true;
}

void Fader::DoFadeOutLoading() {
  // Asked for before the new scene is there, the fade back waits for it: uncovering earlier would end the
  // fade before the load.
  _fadeInRequested = true;
  if (_sceneLoaded) _fadingIn = true;
}

void Fader::OnGUI() {
  if (!_started || gameObject()->isDestroyed()) return;
  Rgba c = fadeColor;
  c.a = Clamp01(alpha);
  Gui::FillScreen(c);
  // Real time: a paused game (time scale 0) must not leave the screen covered.
  float t = Clamp01(fadeSpeed * Time::unscaledDeltaTime());
  alpha = Lerp(alpha, _fadingIn ? -0.1f : 1.1f, t);

  if (!_fadingIn && alpha >= 1.0f && !_loadStarted) {
    _loadStarted = true;
    if (!Scenes::Load(sceneName)) {
      Debug::Log("Fader: no scene named \"" + sceneName + "\"");
      _sceneLoaded = true;  // nothing to wait for: uncover the current scene
      _fadingIn = true;
      return;
    }
    DontDestroyOnLoad(gameObject());
  }
  if (_fadingIn && alpha <= 0.0f) Destroy(gameObject());
}

}  // namespace umb
