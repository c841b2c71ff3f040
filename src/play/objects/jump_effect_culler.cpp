#include "play/objects/jump_effect_culler.h"

#include "platform/engine/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/render/renderer.h"
#include "play/objects/jump_action.h"
#include "play/render_bridge.h"

namespace umb {

JumpEffectCuller::~JumpEffectCuller() { Unfollow(); }

void JumpEffectCuller::Start() {
  if (!jumpCollider) jumpCollider = GetComponent<BoxCollider2D>();
  if (!jumpAction) jumpAction = GetComponent<JumpAction>();
  if (!particleRenderer) particleRenderer = GetComponentInChildren<Renderer>();
  auto systems = RenderBridge::ParticleSystems(gameObject());
  parSystems.assign(systems.begin(), systems.end());
  nParticleSystem = static_cast<int>(parSystems.size());
  // Visibility is not known before the first drawn frame: switch everything on, like SpriteEnabler, and act
  // only on changes, so a jumper that starts out of view works until it has been seen and has left again.
  isOnScreen = particleRenderer && RenderBridge::InPlayView(particleRenderer);
  Apply(true);
  _begun = true;
  Follow();
}

void JumpEffectCuller::OnEnable() {
  if (_begun) Follow();
}

void JumpEffectCuller::OnDisable() { Unfollow(); }

void JumpEffectCuller::Follow() {
  if (_follow) return;
  // Without a live picture there is nothing to go by: the culler then stays as it is.
  _follow = RenderBridge::FollowInPlayView(particleRenderer.Get(), this, isOnScreen, instanceId());
}

void JumpEffectCuller::Unfollow() {
  if (!_follow) return;
  RenderBridge::UnfollowInPlayView(_follow);
  _follow = 0;
}

void JumpEffectCuller::ViewChanged(bool inside) {
  // An object destroyed this frame takes no more part, as its hooks would not run.
  if (isDestroyed() || gameObject()->isDestroyed()) return;
  isOnScreen = inside;
  Apply(inside);
}

void JumpEffectCuller::Apply(bool on) {
  if (IsAlive(jumpCollider)) jumpCollider->setEnabled(on);
  if (IsAlive(jumpAction)) jumpAction->setEnabled(on);
  for (const Ref<Component>& ps : parSystems)
    if (IsAlive(ps)) RenderBridge::SetEmission(ps->gameObject(), on);
}

}  // namespace umb
