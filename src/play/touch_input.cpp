#include "play/touch_input.h"

#include "platform/engine/time.h"
#include "platform/input/input.h"

namespace umb {

namespace {
TouchInput::Source& Installed() {
  static TouchInput::Source source;
  return source;
}

TouchInput::State Raw() {
  if (auto& s = Installed()) return s();
  TouchInput::State state;
  state.count = Input::touchCount();
  if (state.count > 0) state.firstPhase = static_cast<PlayTouchPhase>(Input::GetTouch(0).phase);
  return state;
}

bool Lifts(PlayTouchPhase p) { return p == PlayTouchPhase::Ended || p == PlayTouchPhase::Canceled; }

struct LevelView {
  std::int64_t frame = -1;
  TouchInput::State state;
  bool down = false;    // the finger as the level last saw it
  bool paused = false;  // the last frame ran no game time
};
LevelView& View() {
  static LevelView view;
  return view;
}
}  // namespace

TouchInput::State TouchInput::Current() {
  LevelView& v = View();
  if (v.frame == Time::frameCount()) return v.state;
  v.frame = Time::frameCount();
  // Under a dialog or the pause menu the level sees no finger (the touches are the interface's); when game time
  // runs again it sees the finger as it is then. A recorded run then needs no frame of the pause to replay.
  if (Time::deltaTime() <= 0) {
    v.paused = true;
    v.state = State{};
    return v.state;
  }
  State s = Raw();
  if (v.paused) {
    v.paused = false;
    bool changed = s.count > 0 && (s.firstPhase == PlayTouchPhase::Began || Lifts(s.firstPhase));
    bool downNow = s.count > 0 && !Lifts(s.firstPhase);
    if (!changed && downNow != v.down) s = State{1, downNow ? PlayTouchPhase::Began : PlayTouchPhase::Ended};
  }
  if (s.count > 0) {
    if (s.firstPhase == PlayTouchPhase::Began) v.down = true;
    else if (Lifts(s.firstPhase)) v.down = false;
  }
  v.state = s;
  return s;
}

void TouchInput::Reset() { View() = LevelView{}; }

void TouchInput::SetSource(Source source) {
  Installed() = std::move(source);
  View() = LevelView{};
}

}  // namespace umb
