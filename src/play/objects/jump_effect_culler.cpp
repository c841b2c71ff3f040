#include "play/objects/jump_effect_culler.h"

#include "platform/engine/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/render/renderer.h"
#include "play/objects/jump_action.h"
#include "play/render_bridge.h"

namespace umb {

void JumpEffectCuller::Start() {
  if (!jumpCollider) jumpCollider = GetComponent<BoxCollider2D>();
  if (!jumpAction) jumpAction = GetComponent<JumpAction>();
  if (!particleRenderer) particleRenderer = GetComponentInChildren<Renderer>();
  parSystems = RenderBridge::ParticleSystems(gameObject());
  nParticleSystem = static_cast<int>(parSystems.size());
  // Visibility is not known before the first drawn frame: switch everything on, like SpriteEnabler, and act
  // only on changes, so a jumper that starts out of view works until it has been seen and has left again.
  isOnScreen = particleRenderer && particleRenderer->isVisible();
  Apply(true);
}

void JumpEffectCuller::Update() {
  if (!particleRenderer || !IsAlive(particleRenderer)) return;
  bool visible = particleRenderer->isVisible();
  if (visible == isOnScreen) return;
  isOnScreen = visible;
  Apply(visible);
}

// Only the jumper's look follows the view: its collider and its action stay on, so a run does not depend on the
// screen it was played on (see SpriteEnabler).
void JumpEffectCuller::Apply(bool on) {
  if (jumpCollider && IsAlive(jumpCollider)) jumpCollider->setEnabled(true);
  if (jumpAction && IsAlive(jumpAction)) jumpAction->setEnabled(true);
  for (Component* ps : parSystems)
    if (IsAlive(ps)) RenderBridge::SetEmission(ps->gameObject(), on);
}

}  // namespace umb
