#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/engine_system.h"
#include "platform/input/input_script.h"

union SDL_Event;
struct _SDL_GameController;

namespace umb {

/// Polls SDL once a frame (mouse, touch screen, keyboard, gamepads, text, window events) and plays the input
/// script of headless runs, all into Input. Window focus and minimising reach the components through the engine.
/// A finger held through a scene load stays down (the new scene sees it as stationary, without a Began).
class InputSystem : public EngineSystem {
 public:
  /// `useSdlEvents` false reads only the script (no SDL calls at all).
  explicit InputSystem(bool useSdlEvents = true);
  ~InputSystem() override;

  int Order() const override { return -100; }
  void PollInput() override;

  /// Plays a script from the next frame on (frame numbers are Time::frameCount(); a scene block's count from
  /// the first frame of its scene). A script finger still down when a block's scene loads is lifted with the old
  /// scene: each block starts from no finger on the screen, as its recording did.
  void SetScript(InputScript script);
  /// Loads and plays a script file; throws std::runtime_error when it cannot be read or parsed.
  void LoadScript(const std::string& path) { SetScript(InputScript::Load(path)); }
  const InputScript* script() const { return _script ? &*_script : nullptr; }

  /// Records what the player does from now on as a script (one finger: downs, moves, ups; and the back key), so a
  /// played run can be saved with ToText() and replayed headless.
  void StartRecording();
  void StopRecording() { _recording = false; }
  bool recording() const { return _recording; }
  const InputScript& recorded() const { return _recorded; }

  /// One SDL event as the poll loop sees it (tests push events through SDL or call this).
  void HandleEvent(const SDL_Event& event);
  /// True once the window was closed or the process asked to quit.
  bool quitRequested() const { return _quit; }

 private:
  void PlayScript();
  void PlayActions(const std::vector<InputScript::Action>& actions);
  void OnSceneLoaded(const std::string& scene);
  void Record();
  bool _useSdl;
  bool _quit = false;
  std::optional<InputScript> _script;
  std::optional<Vec2> _scriptPointer;
  std::uint64_t _sceneListener = 0;
  std::size_t _nextBlock = 0;
  std::optional<std::size_t> _activeBlock;
  std::int64_t _blockBase = 0;
  bool _recording = false;
  InputScript _recorded;
  int _recordedFinger = -1;
  std::map<int, _SDL_GameController*> _pads;  // by joystick instance id
  std::map<int, bool> _padFingers;            // pads whose A is held, and whether it went down as the finger
};

}  // namespace umb
