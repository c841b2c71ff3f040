/*
 * Start finds the object's SpriteEnabler, or adds one when there is a sprite to cull, and switches
 * it off; reEnableAction switches it back on.
 */
#include "play/objects/sprite_culler_disabler.h"

#include "platform/engine/game_object.h"
#include "platform/render/sprite_renderer.h"
#include "play/objects/sprite_enabler.h"

namespace umb {

void SpriteCullerDisabler::Start() {
  _enabler = GetComponent<SpriteEnabler>();
  if (!_enabler && GetComponent<SpriteRenderer>()) _enabler = gameObject()->AddComponent<SpriteEnabler>();
  if (_enabler) _enabler->setEnabled(false);
}

void SpriteCullerDisabler::reEnableAction() {
  if (IsAlive(_enabler)) _enabler->setEnabled(true);
}

}  // namespace umb
