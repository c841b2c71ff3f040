/*
 * Start saves the position that DoReset restores; renderer and collider are switched back on only
 * where they exist.
 */
#include "play/reseter.h"

#include "platform/engine/game_object.h"
#include "platform/physics/collider2d.h"

namespace umb {

void Reseter::Start() { resetPosition = transform()->position(); }

void Reseter::DoReset() {
  transform()->setPosition(resetPosition);
  if (renderer) renderer->setEnabled(true);
  if (auto* c = GetComponent<Collider2D>()) c->setEnabled(true);
}

}  // namespace umb
