/*
 * Feeds Input once a frame from SDL events and, when one is set, from an input script. PollInput
 * starts the new input frame, drains the SDL queue, plays the script actions due now and last lets
 * the recorder look at the resulting touches, so recordings include scripted input as well. Scene
 * loads arrive through a listener, which moves the script on to its next scene block. Playback and
 * recording both take frame numbers from Time::frameCount(), so a recording lines up when it is
 * played as a script.
 */
#include "platform/input/input_system.h"

#include <SDL.h>

#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"

namespace umb {

namespace {
// Letters, digits and F1 to F12 map by offset, which relies on KeyCode keeping each of these runs
// consecutive and in order: SDLK_c is SDLK_a + 2 and becomes KeyCode::A + 2. None means the key is
// not mapped, and HandleEvent drops it.
KeyCode FromSdl(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
  switch (sym) {
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}

KeyCode PadDirection(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::LeftArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::RightArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::UpArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::DownArrow;
    default: return KeyCode::None;
  }
}
}  // namespace

// The scene listener is added before the early return, so scene blocks also work when SDL events
// are off. It captures this, so the destructor has to remove it.
InputSystem::InputSystem(bool useSdlEvents) : _useSdl(useSdlEvents) {
  _sceneListener = Scenes::sceneLoaded().AddListener([this](const std::string& scene) { OnSceneLoaded(scene); });
  if (!_useSdl) return;
  // Touches arrive as finger events; SDL's mouse copies of them would count every tap twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Makes the Android back button arrive as the key SDLK_AC_BACK, which HandleEvent turns into
  // PressBack.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_InitSubSystem(SDL_INIT_EVENTS);
  // No gamepad support (or no joystick device) is not an error: the other sources still work.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();  // SDL starts with text input on; fields turn it on
}

InputSystem::~InputSystem() {
  Scenes::sceneLoaded().RemoveListener(_sceneListener);
  for (auto& [id, pad] : _pads) SDL_GameControllerClose(pad);
}

// Playback starts over, but frames outside scene blocks are still matched against
// Time::frameCount(): a script set at frame 50 skips its actions for frame 10. The block base is
// read just while a block is active, so it needs no reset.
void InputSystem::SetScript(InputScript script) {
  _script = std::move(script);
  _scriptPointer.reset();
  _nextBlock = 0;
  _activeBlock.reset();
}

// Blocks are taken strictly in order. With blocks A and B, a load of B does nothing until A has
// been loaded; a load that does not match leaves the running block active with its old frame base.
void InputSystem::OnSceneLoaded(const std::string& scene) {
  if (!_script || _nextBlock >= _script->sceneBlockCount() || _script->sceneBlockName(_nextBlock) != scene) return;
  _activeBlock = _nextBlock++;
  // The load ends this frame: the scene's first frame is the next one.
  _blockBase = Time::frameCount();
  // Lifted now, at the end of the old scene's last frame, the finger is gone before the new scene looks.
  if (Input::IsPointerDown(PointerSource::Script, 0)) Input::PointerUp(PointerSource::Script, 0);
}

void InputSystem::PollInput() {
  Input::BeginFrame();
  if (_useSdl) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
  }
  PlayScript();
  if (_recording) Record();
}

void InputSystem::StartRecording() {
  _recorded = InputScript();
  _recording = true;
  _recordedFinger = -1;
}

// Follows one finger at a time, since a script has just one: the first touch seen in its Began
// phase is kept until it ends, and others are passed over meanwhile. A finger already down when
// recording starts is not picked up. Apart from that finger, the back key is what gets written.
void InputSystem::Record() {
  const std::int64_t frame = Time::frameCount();
  for (const Touch& t : Input::touches()) {
    if (_recordedFinger < 0 && t.phase == TouchPhase::Began) {
      _recordedFinger = t.fingerId;
      _recorded.AddDown(frame, t.position);
    } else if (t.fingerId == _recordedFinger) {
      if (t.phase == TouchPhase::Moved) _recorded.AddMove(frame, t.position);
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        _recorded.AddUp(frame);
        _recordedFinger = -1;
      }
    }
  }
  if (Input::backKeyPressed()) _recorded.AddBack(frame);
}

void InputSystem::PlayScript() {
  if (!_script) return;
  PlayActions(_script->ActionsAt(Time::frameCount()));
  // A scene loaded in frame 120 has base 120, so frame 121 asks for the block's frame 1.
  if (_activeBlock) PlayActions(_script->SceneActionsAt(*_activeBlock, Time::frameCount() - _blockBase));
}

void InputSystem::PlayActions(const std::vector<InputScript::Action>& actions) {
  for (const auto& a : actions) {
    switch (a.kind) {
      case InputScript::Kind::Down:
        // Remembers the position so that a later down without one presses there: "5 move 100 200"
        // and then "6 down" press at 100, 200. The centre fallback is not stored, so it is asked
        // for anew each time.
        if (a.position) _scriptPointer = a.position;
        Input::PointerDown(PointerSource::Script, 0, _scriptPointer.value_or(Input::screenCenter()));
        Input::MouseMoved(_scriptPointer.value_or(Input::screenCenter()));
        break;
      case InputScript::Kind::Up: Input::PointerUp(PointerSource::Script, 0); break;
      case InputScript::Kind::Move:
        _scriptPointer = a.position;
        Input::PointerMove(PointerSource::Script, 0, *a.position);
        Input::MouseMoved(*a.position);
        break;
      case InputScript::Kind::KeyPress: Input::KeyDown(a.key); break;
      case InputScript::Kind::KeyRelease: Input::KeyUp(a.key); break;
      case InputScript::Kind::Back: Input::PressBack(); break;
      case InputScript::Kind::Wheel: Input::MouseScrolled(*a.position); break;
      case InputScript::Kind::ButtonDown:
      case InputScript::Kind::ButtonUp:
        Input::MouseButton(static_cast<int>(a.position->x), a.kind == InputScript::Kind::ButtonDown);
        break;
      case InputScript::Kind::Text: Input::AddText(a.text); break;
    }
  }
}

void InputSystem::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      _quit = true;
      Engine::Instance().Quit();
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      Input::MouseMoved({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      Input::PointerMove(PointerSource::Mouse, 0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      if (e.button.button == SDL_BUTTON_RIGHT || e.button.button == SDL_BUTTON_MIDDLE) {
        Input::MouseButton(e.button.button == SDL_BUTTON_RIGHT ? 1 : 2, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      if (e.button.button != SDL_BUTTON_LEFT) break;
      Vec2 p{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      Input::MouseMoved(p);
      if (e.type == SDL_MOUSEBUTTONDOWN) Input::PointerDown(PointerSource::Mouse, 0, p);
      else Input::PointerUp(PointerSource::Mouse, 0, p);
      break;
    }
    case SDL_MOUSEWHEEL:
      Input::MouseScrolled({e.wheel.preciseX, e.wheel.preciseY});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window. Twice the centre is the full size:
      // a centre of 960, 540 gives 1920, 1080, and a finger at 0.25, 0.5 lands on 480, 540.
      Vec2 screen = Input::screenCenter() * 2.0f;
      Vec2 p{e.tfinger.x * screen.x, e.tfinger.y * screen.y};
      auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) Input::PointerDown(PointerSource::TouchScreen, id, p);
      else if (e.type == SDL_FINGERMOTION) Input::PointerMove(PointerSource::TouchScreen, id, p);
      else Input::PointerUp(PointerSource::TouchScreen, id, p);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Taken before FromSdl, which has no entry for this key and would lose it. Skipping repeats
      // makes one long press a single back.
      if (e.key.keysym.sym == SDLK_AC_BACK) {
        if (e.type == SDL_KEYDOWN && !e.key.repeat) Input::PressBack();
        break;
      }
      KeyCode key = FromSdl(e.key.keysym.sym);
      if (key == KeyCode::None) break;
      if (e.key.repeat) {
        if (e.type == SDL_KEYDOWN) Input::KeyRepeat(key);
        break;
      }
      if (e.type == SDL_KEYDOWN) Input::KeyDown(key);
      else Input::KeyUp(key);
      break;
    }
    case SDL_TEXTINPUT:
      if (Input::textInputActive()) Input::AddText(e.text.text);
      break;
    case SDL_TEXTEDITING:
      if (Input::textInputActive()) Input::SetComposition(e.edit.text);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // An added event carries a device index, while removal and button events carry the instance
      // id, so the map is keyed by the id asked from the opened joystick. A pad that fails to open
      // is left out.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        _pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = _pads.find(e.cdevice.which); it != _pads.end()) {
        SDL_GameControllerClose(it->second);
        _pads.erase(it);
        // The release of A cannot come from a pad that is gone, so a finger it held is lifted
        // here.
        Input::PointerUp(PointerSource::Gamepad, e.cdevice.which);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      Uint8 b = e.cbutton.button;
      if (b == SDL_CONTROLLER_BUTTON_A) {
        // In play A is the finger; in menus it presses the focused button as Return does. A press ends the way it
        // began even if play starts or stops in between.
        if (down) {
          bool finger = Input::keysActAsFinger();
          _padFingers[e.cbutton.which] = finger;
          if (finger) Input::PointerDown(PointerSource::Gamepad, e.cbutton.which, Input::screenCenter());
          else Input::KeyDown(KeyCode::Return);
        } else {
          auto it = _padFingers.find(e.cbutton.which);
          bool finger = it != _padFingers.end() && it->second;
          if (it != _padFingers.end()) _padFingers.erase(it);
          if (finger) Input::PointerUp(PointerSource::Gamepad, e.cbutton.which);
          else Input::KeyUp(KeyCode::Return);
        }
      } else if (b == SDL_CONTROLLER_BUTTON_B) {
        if (down) Input::PressBack();
      } else if (KeyCode k = PadDirection(b); k != KeyCode::None) {
        down ? Input::KeyDown(k) : Input::KeyUp(k);
      }
      break;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Touches are canceled before the engine is told, so that has already happened when its
          // focus handling runs.
          Input::CancelAllPointers();
          Engine::Instance().NotifyApplicationFocus(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::Instance().NotifyApplicationFocus(true); break;
        case SDL_WINDOWEVENT_MINIMIZED: Engine::Instance().NotifyApplicationPause(true); break;
        case SDL_WINDOWEVENT_RESTORED: Engine::Instance().NotifyApplicationPause(false); break;
        // Keeps the size that finger positions are scaled by in step with the window.
        case SDL_WINDOWEVENT_SIZE_CHANGED: Input::setScreenSize(e.window.data1, e.window.data2); break;
        default: break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND: Engine::Instance().NotifyApplicationPause(true); break;
    case SDL_APP_DIDENTERFOREGROUND: Engine::Instance().NotifyApplicationPause(false); break;
    default: break;
  }
}

}  // namespace umb
