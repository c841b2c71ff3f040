#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/math_types.h"
#include "platform/input/key_code.h"
#include "platform/input/touch.h"

namespace umb {

/// Where a pointer comes from; each source holds at most one finger, except touch screens (one per SDL finger).
enum class PointerSource : std::uint8_t { Mouse, Keyboard, Gamepad, Script, TouchScreen };

/// This frame's input: touches, keys, the back key, typed text. The readers are for the game and the interface;
/// the feeders are called by InputSystem (from SDL events and the input script) and by tests.
/// A press and release within one frame are both seen: Began (or key down) this frame, Ended (key up) the next.
class Input {
 public:
  // Readers.
  static int touchCount();
  /// Throws std::out_of_range for an index outside [0, touchCount()).
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  /// Pressed this frame or auto-repeating while held (for text editing keys such as Backspace and arrows).
  static bool GetKeyDownOrRepeat(KeyCode key);
  /// Escape, the Android back key or gamepad B was pressed this frame.
  static bool backKeyPressed();
  /// The mouse position (also when no button is held), screen pixels.
  static Vec2 mousePosition();
  /// Wheel movement this frame (y > 0 away from the user).
  static Vec2 mouseScrollDelta();
  /// The secondary mouse buttons (1 right, 2 middle) are held; the left button is a finger, not a button here.
  static bool GetMouseButton(int button);
  /// Text typed this frame while text input is on (UTF-8), and the uncommitted IME composition.
  static const std::string& inputString();
  static const std::string& compositionString();

  /// Space and Return act as a finger (at the screen centre) while this is on; off by default.
  static void setKeysActAsFinger(bool value);
  static bool keysActAsFinger();

  /// A full-screen panel (a video) owns every touch while this is on: the interface below gets none.
  static void setCapturedByOverlay(bool value);
  static bool capturedByOverlay();

  /// Text input for text fields: SDL delivers UTF-8 text while it is on; space and Return then stop acting
  /// as a finger. `area` is where the field is on screen (for the IME window).
  static void StartTextInput(float x = 0, float y = 0, float w = 0, float h = 0);
  static void StopTextInput();
  static bool textInputActive();

  /// The interface's answer to "is this screen point over an element that takes touches".
  static void setPointerOverUiQuery(std::function<bool(Vec2)> query);
  /// Whether that finger (or the mouse, for -1) is over the interface; false without a query.
  static bool IsPointerOverUi(int fingerId = -1);

  /// Screen size in pixels used for the default finger position (kept current by the renderer).
  static void setScreenSize(int width, int height);
  static Vec2 screenCenter();

  // Feeders.
  /// Starts a frame: ended touches leave, the rest become stationary, per-frame flags clear.
  static void BeginFrame();
  /// `sourceId` tells fingers of one source apart (the SDL finger id for touch screens, else 0).
  static void PointerDown(PointerSource source, std::int64_t sourceId, Vec2 position);
  static void PointerMove(PointerSource source, std::int64_t sourceId, Vec2 position);
  static void PointerUp(PointerSource source, std::int64_t sourceId, Vec2 position);
  static void PointerUp(PointerSource source, std::int64_t sourceId);
  /// Ends every touch as Canceled (focus lost: the release may never come).
  static void CancelAllPointers();
  static bool IsPointerDown(PointerSource source, std::int64_t sourceId = 0);
  static void KeyDown(KeyCode key);
  static void KeyUp(KeyCode key);
  /// The system's key repeat for a held key.
  static void KeyRepeat(KeyCode key);
  static void PressBack();
  static void AddText(const std::string& utf8);
  static void SetComposition(const std::string& utf8);
  static void MouseMoved(Vec2 position);
  static void MouseScrolled(Vec2 delta);
  static void MouseButton(int button, bool down);
  /// Forgets everything (tests, scene resets); keeps the UI query and the flags.
  static void Reset();
};

}  // namespace umb
