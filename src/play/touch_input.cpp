#include "play/touch_input.h"

#include "platform/input/input.h"

namespace umb {

namespace {
TouchInput::Source& Installed() {
  static TouchInput::Source source;
  return source;
}
}  // namespace

TouchInput::State TouchInput::Current() {
  if (auto& s = Installed()) return s();
  State state;
  state.count = Input::touchCount();
  if (state.count > 0) state.firstPhase = static_cast<PlayTouchPhase>(Input::GetTouch(0).phase);
  return state;
}

void TouchInput::SetSource(Source source) { Installed() = std::move(source); }

}  // namespace umb
