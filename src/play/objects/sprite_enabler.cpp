/*
 * Start caches the collider, renderer and layer, then registers with the play view watch, which
 * calls ViewChanged when visibility flips. OnScreen and OffScreen then switch the collider and
 * layer together. _follow holds the registration, with 0 meaning none, so Follow and Unfollow can
 * be repeated without harm.
 */
#include "play/objects/sprite_enabler.h"

#include "platform/engine/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "play/render_bridge.h"

namespace umb {

// The watch holds this object as its listener, so the registration must end before the memory
// goes.
SpriteEnabler::~SpriteEnabler() { Unfollow(); }

void SpriteEnabler::Start() {
  _collider = GetComponent<Collider2D>();
  _renderer = GetComponent<SpriteRenderer>();
  _haveCollider = _collider != nullptr;
  _haveRenderer = _renderer != nullptr;
  _layerBackup = gameObject()->layer();
  _isOnScreen = _haveRenderer && RenderBridge::InPlayView(_renderer);
  // Nothing has been drawn yet: start with the collider on, whatever the first visibility says.
  OnScreen();
  _begun = true;
  Follow();
}

void SpriteEnabler::OnEnable() {
  // Before Start has run, the renderer and first visibility are not known yet, so Start makes the
  // first registration itself.
  if (_begun) Follow();
}

void SpriteEnabler::OnDisable() { Unfollow(); }

void SpriteEnabler::Follow() {
  if (_follow) return;
  _follow = RenderBridge::FollowInPlayView(_haveRenderer ? _renderer.Get() : nullptr, this, _isOnScreen, instanceId());
}

void SpriteEnabler::Unfollow() {
  if (!_follow) return;
  RenderBridge::UnfollowInPlayView(_follow);
  _follow = 0;
}

void SpriteEnabler::ViewChanged(bool inside) {
  // An object destroyed this frame takes no more part, as its hooks would not run.
  if (isDestroyed() || gameObject()->isDestroyed()) return;
  _isOnScreen = inside;
  if (inside) OnScreen();
  else OffScreen();
}

void SpriteEnabler::RendererGone() {
  if (isDestroyed() || gameObject()->isDestroyed()) return;
  setEnabled(false);
}

void SpriteEnabler::OnScreen() {
  if (_haveCollider && IsAlive(_collider)) _collider->setEnabled(true);
  gameObject()->setLayer(_layerBackup);
}

void SpriteEnabler::OffScreen() {
  if (_haveCollider && IsAlive(_collider)) _collider->setEnabled(false);
  gameObject()->setLayer(_layerDefault);
}

}  // namespace umb
