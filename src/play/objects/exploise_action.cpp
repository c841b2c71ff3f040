/*
 * Breaks once when a moving platform touches it, by trigger or by solid contact. The sprite
 * renderer's enabled state is the only record of the break: Smash and IsBroken both read it, so
 * other code that hides the sprite also makes the object count as broken.
 */
#include "play/objects/exploise_action.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "play/motion/contact_tags.h"
#include "play/objects/spawn_effect.h"
#include "ui/audio/audio_manager.h"

namespace umb {

void ExploiseAction::Start() { source = GetComponent<AudioSource>(); }

bool ExploiseAction::IsBroken() const {
  auto* renderer = GetComponent<SpriteRenderer>();
  return renderer && !renderer->enabled();
}

void ExploiseAction::Smash(Collider2D* other) {
  auto* renderer = GetComponent<SpriteRenderer>();
  // Without a renderer there is nothing to mark as broken, so the contact is ignored.
  if (!IsMovingPlatformContact(other) || !renderer || !renderer->enabled()) return;
  SpawnEffect(exploisionParticle, transform()->position(), transform()->eulerAngles());
  renderer->setEnabled(false);
  if (auto* c = GetComponent<Collider2D>()) c->setEnabled(false);
  if (IsAlive(source) && AudioManager::getHasSound()) source->Play();
}

void ExploiseAction::OnTriggerEnter2D(Collider2D* other) { Smash(other); }
void ExploiseAction::OnCollisionEnter2D(const Collision2D& c) { Smash(c.collider); }

}  // namespace umb
