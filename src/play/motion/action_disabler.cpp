/*
 * Listens for the camera-done event only while enabled; a zero id means unsubscribed and prevents
 * double registration.
 */
#include "play/motion/action_disabler.h"

#include "play/play_events.h"

namespace umb {

void ActionDisabler::OnEnable() {
  if (!_listener) _listener = PlayEvents::cameraDone().AddListener([this] { reEnableAction(); });
}

void ActionDisabler::OnDisable() {
  if (_listener) PlayEvents::cameraDone().RemoveListener(_listener);
  _listener = 0;
}

}  // namespace umb
