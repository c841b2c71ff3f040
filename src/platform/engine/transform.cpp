/*
 * Turns each transform's own position, angles and scale into 2D matrices and world values, and
 * converts world values back into local ones. Matrices are computed on demand and kept; a change
 * drops those of the branch below it. Watch bits spread upwards instead, so a change above a
 * watched transform is reported too. Changes to the tree itself go through World, which holds the
 * root lists.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace umb {

namespace {
Transform::Watcher* g_watchers[Transform::kWatchChannels] = {};

float MirrorSign(float degrees) {
  // Only half turns about x or y are meaningful in 2D: they mirror the other axis.
  return std::cos(degrees * kDeg2Rad) < 0 ? -1.0f : 1.0f;
}
}  // namespace

void Transform::SetWatcher(int channel, Watcher* watcher) {
  if (channel >= 0 && channel < kWatchChannels) g_watchers[channel] = watcher;
}

Transform::~Transform() {
  for (int c = 0; c < kWatchChannels; ++c)
    if (watched(c) && g_watchers[c]) g_watchers[c]->TransformGone(this);
}

// The bit on a transform implies the bit on all its ancestors, so the climb can stop at the first
// one that has it. The channel must be in range, as it is not checked here.
void Transform::Watch(int channel) {
  const std::uint8_t bit = static_cast<std::uint8_t>(1u << channel);
  _holds |= bit;
  for (Transform* t = this; t && !(t->_watch & bit); t = t->_parent) t->_watch |= bit;
}

void Transform::NotifyWatchers() {
  for (int c = 0; c < kWatchChannels; ++c)
    if (watched(c) && g_watchers[c]) g_watchers[c]->TransformChanged(this);
}

// The right-hand matrix acts first: (A * B).Apply(p) equals A.Apply(B.Apply(p)).
Affine2D Affine2D::operator*(const Affine2D& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
          a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2D Affine2D::Inverse() const {
  float det = a * d - b * c;
  // A matrix flattened by a zero scale has no inverse; the identity is returned in its place.
  if (det == 0) return {};
  float inv = 1.0f / det;
  Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
  // The offset goes back through the inverted axes: scale 2 with tx 6 gives scale 0.5 with tx -3.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

Affine2D Transform::LocalMatrix() const {
  if (_localKept) return _local;
  // Mirroring becomes a sign on the scale, applied before the z turn: with y at 180 and z at 90,
  // the point (1, 0) goes to (-1, 0) and then to (0, -1).
  float sx = _localScale.x * MirrorSign(_localEuler.y);
  float sy = _localScale.y * MirrorSign(_localEuler.x);
  float r = _localEuler.z * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  _local = {cs * sx, sn * sx, -sn * sy, cs * sy, _localPosition.x, _localPosition.y};
  _localKept = true;
  return _local;
}

Affine2D Transform::WorldMatrix() const {
  if (_worldKept) return _world;
  // Composed from the bottom up, as it always was: the kept value is the same to the last bit.
  Affine2D m = LocalMatrix();
  for (const Transform* p = _parent; p; p = p->_parent) m = p->LocalMatrix() * m;
  _world = m;
  _worldKept = true;
  // Stops at the first marked ancestor, because those above a marked one are marked already.
  for (const Transform* t = this; t && !t->_keptBelow; t = t->_parent) t->_keptBelow = true;
  return m;
}

// Local matrices below stay kept, since they do not depend on any parent.
void Transform::ForgetWorldBelow() {
  _keptBelow = false;
  _worldKept = false;
  for (Transform* c : _children)
    if (c->_keptBelow) c->ForgetWorldBelow();
}

Vec3 Transform::position() const {
  float z = _localPosition.z;
  // Depths simply add up; no scale or rotation touches them.
  for (const Transform* p = _parent; p; p = p->_parent) z += p->_localPosition.z;
  if (!_parent) return {_localPosition.x, _localPosition.y, z};
  Vec2 w = _parent->WorldMatrix().Apply(_localPosition.xy());
  return {w.x, w.y, z};
}

void Transform::setPosition(Vec3 world) {
  if (!_parent) {
    _localPosition = world;
  } else {
    Vec2 l = _parent->WorldMatrix().Inverse().Apply(world.xy());
    _localPosition = {l.x, l.y, world.z - _parent->position().z};
  }
  Moved();
}

Vec3 Transform::eulerAngles() const {
  float z = _localEuler.z;
  for (const Transform* p = _parent; p; p = p->_parent) {
    // A mirrored parent turns its children the other way.
    float mirror = (p->_localScale.x * MirrorSign(p->_localEuler.y)) * (p->_localScale.y * MirrorSign(p->_localEuler.x));
    // Local 30 under a mirrored parent turned by 10 gives -30 + 10 = -20.
    z = (mirror < 0 ? -z : z) + p->_localEuler.z;
  }
  return {_localEuler.x, _localEuler.y, z};
}

void Transform::setEulerAngles(Vec3 world) {
  float parentZ = _parent ? _parent->eulerAngles().z : 0.0f;
  float z = world.z - parentZ;
  if (_parent) {
    Vec3 ps = _parent->lossyScale();
    if (ps.x * ps.y < 0) z = -z;
  }
  _localEuler = {world.x, world.y, z};
  Moved();
}

Vec3 Transform::lossyScale() const {
  Vec3 s = _localScale;
  for (const Transform* p = _parent; p; p = p->_parent)
    s = {s.x * p->_localScale.x, s.y * p->_localScale.y, s.z * p->_localScale.z};
  return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec2 w = WorldMatrix().Apply(local.xy());
  return {w.x, w.y, position().z + local.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec2 l = WorldMatrix().Inverse().Apply(world.xy());
  return {l.x, l.y, world.z - position().z};
}

Vec2 Transform::TransformVector(Vec2 local) const { return WorldMatrix().ApplyVector(local); }

Transform* Transform::root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return t;
}

// A transform counts as its own child, which lets SetParent refuse the transform itself along with
// its descendants.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::Find(const std::string& childName) const {
  // A path "a/b" walks down by names, as templates address their parts.
  auto slash = childName.find('/');
  std::string head = childName.substr(0, slash);
  for (Transform* c : _children) {
    if (c->_gameObject->name() == head) {
      if (slash == std::string::npos) return c;
      // When the rest of the path fails here, the search goes on with the next child of the same
      // name.
      if (Transform* deeper = c->Find(childName.substr(slash + 1))) return deeper;
    }
  }
  return nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a loop
  // Read before the move, as afterwards they would be computed through the new parent.
  Vec3 wp = position();
  Vec3 we = eulerAngles();
  Vec3 ws = lossyScale();
  World::Instance().Reparent(this, parent);
  // What watched this one now watches through its new parents.
  for (int c = 0; c < kWatchChannels; ++c) {
    // The old ancestors keep their bits, which costs extra notices but loses none.
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << c);
    if (watched(c))
      for (Transform* t = _parent; t && !(t->_watch & bit); t = t->_parent) t->_watch |= bit;
  }
  Changed();
  if (worldPositionStays) {
    setPosition(wp);
    setEulerAngles(we);
    // World scale 6 under a parent scale of 3 becomes local 2; under a parent scale of 0 the world
    // value is stored undivided.
    Vec3 ps = _parent ? _parent->lossyScale() : Vec3{1, 1, 1};
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    _localScale = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    Moved();
  }
}

int Transform::GetSiblingIndex() const {
  const auto& list = _parent ? _parent->_children : World::Instance().RootsOf(_gameObject);
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) { World::Instance().SetSiblingIndex(this, index); }
// World clamps the index to the end of the list.
void Transform::SetAsLastSibling() { World::Instance().SetSiblingIndex(this, 1 << 30); }

}  // namespace umb
