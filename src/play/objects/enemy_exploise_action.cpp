/*
 * Kills the player on touch until a moving platform breaks it. Trigger and solid contacts share
 * one handler, and _broken keeps a smashed enemy from acting again until DoReset restores it.
 */
#include "play/objects/enemy_exploise_action.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "play/level_manager.h"
#include "play/motion/contact_tags.h"
#include "play/objects/spawn_effect.h"

namespace umb {

void EnemyExploiseAction::OnTriggerEnter2D(Collider2D* other) {
  if (_broken) return;
  if (IsMovingPlatformContact(other)) {
    SpawnEffect(exploisionParticle, transform()->position(), transform()->eulerAngles());
    SetParts(false);
    return;
  }
  if (IsPlayerContact(other))
    if (LevelManager* lm = LevelManager::instance; NotDestroyed(lm)) lm->RespawnPlayer(_index);
}

void EnemyExploiseAction::OnCollisionEnter2D(const Collision2D& c) { OnTriggerEnter2D(c.collider); }

// Switches the parts and keeps the object itself active, so that it can be restored later. _broken
// changes here and nowhere else, so flag and parts stay in step.
void EnemyExploiseAction::SetParts(bool on) {
  _broken = !on;
  if (auto* c = GetComponent<Collider2D>()) c->setEnabled(on);
  if (auto* r = GetComponent<SpriteRenderer>()) r->setEnabled(on);
  if (auto* a = GetComponent<AudioSource>()) a->setEnabled(on);
}

void EnemyExploiseAction::DoReset() { SetParts(true); }

}  // namespace umb
