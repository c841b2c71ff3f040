/*
 * Relays player contact to the listed objects: entering sets shouldAction on the SensorObject of
 * each listed transform, leaving clears it, and empty entries are skipped.
 */
#include "play/objects/sensor.h"

#include "platform/engine/game_object.h"
#include "play/motion/contact_tags.h"
#include "play/motion/sensor_object.h"

namespace umb {

void Sensor::Arm(bool on) {
  for (Transform* t : objectArray) {
    if (!t) continue;
    if (auto* s = t->gameObject()->GetComponent<SensorObject>()) s->shouldAction = on;
  }
}

void Sensor::OnTriggerEnter2D(Collider2D* other) {
  if (IsPlayerContact(other)) Arm(true);
}

void Sensor::OnTriggerExit2D(Collider2D* other) {
  if (IsPlayerContact(other)) Arm(false);
}

}  // namespace umb
