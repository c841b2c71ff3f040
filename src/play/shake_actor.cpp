/*
 * Maps the wall, die and door shakes to presets 0, 1 and 2, skipping them when
 * CameraShake::Instance returns null.
 */
#include "play/shake_actor.h"

#include "play/camera_shake.h"

namespace umb {

namespace {
void ShakeWith(int preset) {
  if (CameraShake* shake = CameraShake::Instance()) shake->Shake(preset);
}
}  // namespace

void ShakeActor::DoWallShake() { ShakeWith(0); }
void ShakeActor::DoDieShake() { ShakeWith(1); }
void ShakeActor::DoDoorShake() { ShakeWith(2); }

}  // namespace umb
