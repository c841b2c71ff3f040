/*
 * Turns pointer and key events into state that stays steady for a frame and can be polled. Events
 * edit one shared State: pointer calls change the pointer list and copy its touches into the view
 * that readers get, and key calls set the held, down and up flags. BeginFrame has to run before a
 * frame's events are fed in, because it clears the one-frame flags, drops finished touches and
 * carries out releases put off from the frame before. Space and Return can also press a pointer of
 * their own.
 */
#include "platform/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace umb {

namespace {
constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);

// Source and sourceId together identify a contact. A released entry stays listed until its end has
// been shown, but no longer matches, so the same id can press again meanwhile.
struct Pointer {
  PointerSource source;
  std::int64_t sourceId;
  Touch touch;
  bool released = false;  // the source let go; the touch may still be visible this frame
  bool endPending = false;
  bool cancelPending = false;
};

struct State {
  std::vector<Pointer> pointers;
  std::vector<Touch> view;
  // upPending marks a key released in the frame it went down; it still reads as held until the
  // next BeginFrame. actsAsFinger remembers which presses joined the keyboard's finger, so their
  // release is matched even if the conditions have changed since.
  std::array<bool, kKeys> held{}, down{}, up{}, upPending{}, actsAsFinger{}, repeated{};
  // Counts the keys set in actsAsFinger; the keyboard's pointer is down while this is above zero.
  int keyFingers = 0;
  bool back = false;
  bool keysAsFinger = false;
  bool overlayCapture = false;
  bool textInput = false;
  std::string text, composition;
  Vec2 mouse;
  Vec2 scroll;
  bool mouseButtons[3] = {false, false, false};
  Vec2 screen{1280, 720};
  std::function<bool(Vec2)> overUi;
};

State& S() {
  static State s;
  return s;
}

std::size_t K(KeyCode key) { return static_cast<std::size_t>(key); }
// None and Count are shut out, so a key that passes is a valid index into the State arrays.
bool ValidKey(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }

// The view is a copy, so a change to the pointers stays invisible until this runs. It also
// invalidates references to single touches taken from touches().
void Rebuild() {
  auto& s = S();
  s.view.clear();
  for (auto& p : s.pointers) s.view.push_back(p.touch);
}

Pointer* Active(PointerSource source, std::int64_t id) {
  for (auto& p : S().pointers)
    if (!p.released && p.source == source && p.sourceId == id) return &p;
  return nullptr;
}

// Gives the lowest id not in the list: with 0 and 2 taken, the answer is 1. Touches that have
// ended but are still listed keep their id.
int FreeFingerId() {
  for (int id = 0;; ++id) {
    bool used = false;
    for (auto& p : S().pointers) used = used || p.touch.fingerId == id;
    if (!used) return id;
  }
}

void MoveTo(Pointer& p, Vec2 position) {
  Vec2 d = position - p.touch.position;
  if (d.x == 0 && d.y == 0) return;
  // Movement adds up within a frame: steps of (3, 0) and (2, 0) are reported as (5, 0).
  p.touch.deltaPosition += d;
  p.touch.position = position;
  // A touch that began this frame stays Began even if it moves, so readers don't miss its start.
  if (p.touch.phase == TouchPhase::Stationary) p.touch.phase = TouchPhase::Moved;
}

bool IsFingerKey(KeyCode key) { return key == KeyCode::Space || key == KeyCode::Return; }
}  // namespace

int Input::touchCount() { return static_cast<int>(S().view.size()); }

Touch Input::GetTouch(int index) {
  if (index < 0 || index >= touchCount()) throw std::out_of_range("Input::GetTouch: no touch " + std::to_string(index));
  return S().view[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return S().view; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && S().down[K(key)]; }
bool Input::GetKey(KeyCode key) { return ValidKey(key) && S().held[K(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && S().up[K(key)]; }
bool Input::GetKeyDownOrRepeat(KeyCode key) { return ValidKey(key) && (S().down[K(key)] || S().repeated[K(key)]); }
bool Input::backKeyPressed() { return S().back; }
Vec2 Input::mousePosition() { return S().mouse; }
Vec2 Input::mouseScrollDelta() { return S().scroll; }
bool Input::GetMouseButton(int button) { return button >= 1 && button <= 2 && S().mouseButtons[button]; }
void Input::MouseButton(int button, bool down) {
  if (button >= 1 && button <= 2) S().mouseButtons[button] = down;
}
const std::string& Input::inputString() { return S().text; }
const std::string& Input::compositionString() { return S().composition; }

void Input::setKeysActAsFinger(bool value) {
  auto& s = S();
  if (s.keysAsFinger == value) return;
  s.keysAsFinger = value;
  // Switching the mode off while a key is down lifts the finger at once. The marks are cleared
  // too, so the later KeyUp does not take keyFingers below zero.
  if (!value && s.keyFingers > 0) {
    s.keyFingers = 0;
    s.actsAsFinger.fill(false);
    PointerUp(PointerSource::Keyboard, 0);
  }
}
bool Input::keysActAsFinger() { return S().keysAsFinger; }
void Input::setCapturedByOverlay(bool value) { S().overlayCapture = value; }
bool Input::capturedByOverlay() { return S().overlayCapture; }

void Input::StartTextInput(float x, float y, float w, float h) {
  // Set even when SDL video is not running, so the state can be used without a window.
  S().textInput = true;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_Rect r{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
  }
}

void Input::StopTextInput() {
  S().textInput = false;
  S().composition.clear();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool Input::textInputActive() { return S().textInput; }

void Input::setPointerOverUiQuery(std::function<bool(Vec2)> query) { S().overUi = std::move(query); }

bool Input::IsPointerOverUi(int fingerId) {
  auto& s = S();
  if (!s.overUi) return false;
  // A negative id asks about the mouse position; an id with no visible touch gives false.
  if (fingerId < 0) return s.overUi(s.mouse);
  for (auto& t : s.view)
    if (t.fingerId == fingerId) return s.overUi(t.position);
  return false;
}

void Input::setScreenSize(int width, int height) {
  // A zero or negative size is ignored, and screenCenter goes on using the last good one.
  if (width > 0 && height > 0) S().screen = {static_cast<float>(width), static_cast<float>(height)};
}
Vec2 Input::screenCenter() { return S().screen * 0.5f; }

void Input::BeginFrame() {
  auto& s = S();
  // Touches that had already ended were visible during the last frame and go now. This must come
  // before pending ends are applied below, or those touches would be erased before anyone saw them
  // end.
  s.pointers.erase(std::remove_if(s.pointers.begin(), s.pointers.end(),
                                  [](const Pointer& p) {
                                    return p.touch.phase == TouchPhase::Ended || p.touch.phase == TouchPhase::Canceled;
                                  }),
                   s.pointers.end());
  for (auto& p : s.pointers) {
    p.touch.deltaPosition = {};
    if (p.endPending) p.touch.phase = TouchPhase::Ended;
    else if (p.cancelPending) p.touch.phase = TouchPhase::Canceled;
    else p.touch.phase = TouchPhase::Stationary;
    p.endPending = p.cancelPending = false;
  }
  s.down.fill(false);
  s.up.fill(false);
  s.repeated.fill(false);
  // Runs after `up` was cleared, so a put-off release is reported for the whole of the new frame.
  for (std::size_t k = 0; k < kKeys; ++k)
    if (s.upPending[k]) {
      s.upPending[k] = false;
      s.held[k] = false;
      s.up[k] = true;
    }
  s.back = false;
  s.text.clear();
  s.scroll = {};
  Rebuild();
}

void Input::PointerDown(PointerSource source, std::int64_t sourceId, Vec2 position) {
  // A second press of a contact that is already down counts as a move and does not add another
  // touch.
  if (Pointer* p = Active(source, sourceId)) {
    MoveTo(*p, position);
  } else {
    Pointer n{source, sourceId, {}, false, false, false};
    n.touch.fingerId = FreeFingerId();
    n.touch.position = position;
    n.touch.phase = TouchPhase::Began;
    S().pointers.push_back(n);
  }
  Rebuild();
}

void Input::PointerMove(PointerSource source, std::int64_t sourceId, Vec2 position) {
  if (Pointer* p = Active(source, sourceId)) MoveTo(*p, position);
  Rebuild();
}

void Input::PointerUp(PointerSource source, std::int64_t sourceId, Vec2 position) {
  if (Pointer* p = Active(source, sourceId)) MoveTo(*p, position);
  PointerUp(source, sourceId);
}

void Input::PointerUp(PointerSource source, std::int64_t sourceId) {
  Pointer* p = Active(source, sourceId);
  if (!p) return;
  // For a tap pressed and released in frame 1, the touch reads Began in frame 1 and Ended in frame
  // 2, and is dropped at the start of frame 3.
  p->released = true;
  // A touch that began this frame is reported as Began first and ends next frame, so no tap is lost.
  if (p->touch.phase == TouchPhase::Began) p->endPending = true;
  else p->touch.phase = TouchPhase::Ended;
  Rebuild();
}

void Input::CancelAllPointers() {
  auto& s = S();
  for (auto& p : s.pointers) {
    if (p.released) continue;
    p.released = true;
    if (p.touch.phase == TouchPhase::Began) p.cancelPending = true;
    else p.touch.phase = TouchPhase::Canceled;
  }
  // The keyboard's finger was cancelled with the others above, so its bookkeeping is cleared first
  // and the KeyUp calls below deal with the keys alone.
  s.keyFingers = 0;
  s.actsAsFinger.fill(false);
  // Held keys are let go as well, so none stays stuck if its release never arrives. Those with a
  // release pending are already on their way up.
  for (std::size_t k = 0; k < kKeys; ++k)
    if (s.held[k] && !s.upPending[k]) KeyUp(static_cast<KeyCode>(k));
  Rebuild();
}

bool Input::IsPointerDown(PointerSource source, std::int64_t sourceId) { return Active(source, sourceId) != nullptr; }

void Input::KeyDown(KeyCode key) {
  auto& s = S();
  // A key that is already held is ignored, so down is set once per press.
  if (!ValidKey(key) || s.held[K(key)]) return;
  s.held[K(key)] = true;
  s.down[K(key)] = true;
  if (key == KeyCode::Escape) s.back = true;
  bool alt = s.held[K(KeyCode::LeftAlt)] || s.held[K(KeyCode::RightAlt)];
  // Alt combinations and typing don't press the finger; the key itself is still reported as down.
  if (s.keysAsFinger && !s.textInput && !alt && IsFingerKey(key)) {
    s.actsAsFinger[K(key)] = true;
    // Only the first key presses: with Space and then Return held, there is one touch at the
    // screen centre, and it ends when both are up.
    if (s.keyFingers++ == 0) PointerDown(PointerSource::Keyboard, 0, screenCenter());
  }
}

void Input::KeyUp(KeyCode key) {
  auto& s = S();
  if (!ValidKey(key) || !s.held[K(key)] || s.upPending[K(key)]) return;
  // Pressed and released within one frame: the release waits for BeginFrame, so GetKey is true for
  // that frame and GetKeyUp follows in the next.
  if (s.down[K(key)]) {
    s.upPending[K(key)] = true;
  } else {
    s.held[K(key)] = false;
    s.up[K(key)] = true;
  }
  if (s.actsAsFinger[K(key)]) {
    s.actsAsFinger[K(key)] = false;
    if (--s.keyFingers == 0) PointerUp(PointerSource::Keyboard, 0);
  }
}

void Input::KeyRepeat(KeyCode key) {
  // A repeat counts only while the key is held, and BeginFrame clears it.
  if (ValidKey(key) && S().held[K(key)]) S().repeated[K(key)] = true;
}

void Input::PressBack() { S().back = true; }
void Input::AddText(const std::string& utf8) { S().text += utf8; }
void Input::SetComposition(const std::string& utf8) { S().composition = utf8; }
void Input::MouseMoved(Vec2 position) { S().mouse = position; }
void Input::MouseScrolled(Vec2 delta) { S().scroll += delta; }

// Drops touches, keys, text and the overlay flag, but carries the settings over: the UI query, the
// keys-as-finger mode and the screen size. They are taken out first because assigning a fresh
// State wipes them.
void Input::Reset() {
  auto& s = S();
  auto query = std::move(s.overUi);
  bool keys = s.keysAsFinger;
  Vec2 screen = s.screen;
  s = State{};
  s.overUi = std::move(query);
  s.keysAsFinger = keys;
  s.screen = screen;
}

}  // namespace umb
