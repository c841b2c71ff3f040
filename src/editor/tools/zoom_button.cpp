/*
 * Plays a click and sets a flag on press, then fires the event from LateUpdate until release.
 */
#include "editor/tools/zoom_button.h"

#include "ui/audio/audio_manager.h"

namespace umb {

void ZoomButton::OnStartHolding() {
  AudioManager::playSound(SoundType::CLICK);
  _holding = true;
}
void ZoomButton::OnEndHolding() { _holding = false; }
void ZoomButton::LateUpdate() {
  if (_holding) _holdEvent.Invoke();
}

}  // namespace umb
