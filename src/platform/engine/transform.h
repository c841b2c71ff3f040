#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/math_types.h"

namespace umb {

class GameObject;

/// 2D affine placement with a depth: z rotation turns, x/y rotations of 180 degrees mirror, z orders drawing.
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // [a c tx; b d ty]
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2D operator*(const Affine2D& o) const;
  Affine2D Inverse() const;
};

/// Position, rotation and scale of a GameObject, with its place among its parent's children.
class Transform {
 public:
  /// Systems that keep state derived from placements (physics bodies, the visibility index) watch the
  /// transforms they care about and hear of each change, instead of checking every transform every frame.
  class Watcher {
   public:
    virtual ~Watcher() = default;
    /// The transform's placement changed (its own values, its parent, or what decides whether it takes part:
    /// layer, destruction); everything below it moved with it.
    virtual void TransformChanged(Transform* t) = 0;
    /// The transform is being freed.
    virtual void TransformGone(Transform* t) = 0;
  };
  /// Channel 0 is the physics, channel 1 the visibility pass, channel 2 the play view watch.
  static constexpr int kWatchChannels = 3;
  /// The watcher of a channel (nullptr to stop); one per channel.
  static void SetWatcher(int channel, Watcher* watcher);

  explicit Transform(GameObject* owner) : _gameObject(owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return _gameObject; }

  Vec3 localPosition() const { return _localPosition; }
  Vec3 localEulerAngles() const { return _localEuler; }
  Vec3 localScale() const { return _localScale; }
  void setLocalPosition(Vec3 p) {
    _localPosition = p;
    Moved();
  }
  void setLocalEulerAngles(Vec3 e) {
    _localEuler = e;
    Moved();
  }
  void setLocalScale(Vec3 s) {
    _localScale = s;
    Moved();
  }

  /// Something the channel keeps sits on this transform: it (and so each above it) is watched on `channel`
  /// from now on.
  void Watch(int channel);
  bool watched(int channel) const { return (_watch >> channel) & 1; }
  /// Whether something of the channel sits on this very transform (not only below it).
  bool holds(int channel) const { return (_holds >> channel) & 1; }
  /// The channel's watcher keeps its own record here (what of its own sits on this transform) and the place of
  /// this transform in its list of changed ones (-1: not listed), so it needs no lookups of its own.
  void* watchRecord(int channel) const { return _watchRecord[channel]; }
  void setWatchRecord(int channel, void* record) { _watchRecord[channel] = record; }
  int changedSlot(int channel) const { return _changedSlot[channel]; }
  void setChangedSlot(int channel, int slot) { _changedSlot[channel] = slot; }
  /// Tells the watchers of a change they cannot see in the placement (a layer, a destruction).
  void Changed() {
    if (_watch) NotifyWatchers();
  }

  Vec3 position() const;
  void setPosition(Vec3 world);
  /// World Euler angles; only z composes through parents, x and y are the object's own.
  Vec3 eulerAngles() const;
  void setEulerAngles(Vec3 world);
  float rotationZ() const { return eulerAngles().z; }
  /// World scale as the product of the ancestors' local scales (exact for unrotated or uniformly scaled parents).
  Vec3 lossyScale() const;

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec2 TransformVector(Vec2 local) const;
  Affine2D LocalMatrix() const;
  Affine2D WorldMatrix() const;

  Transform* parent() const { return _parent; }
  /// Reparents; with worldPositionStays the world position, rotation and scale are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const { return _children.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& children() const { return _children; }
  Transform* Find(const std::string& childName) const;
  bool IsChildOf(const Transform* ancestor) const;

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  void Translate(Vec3 delta) { setPosition(position() + delta); }
  void RotateZ(float degrees) {
    _localEuler.z += degrees;
    Moved();
  }

 private:
  friend class World;
  void NotifyWatchers();
  /// Own values changed: the kept local matrix is stale and the watchers hear of it.
  void Moved() {
    _localKept = false;
    ForgetWorld();
    Changed();
  }
  /// The kept world matrices of this transform and everything below it are stale.
  void ForgetWorld() {
    if (_keptBelow) ForgetWorldBelow();
  }
  void ForgetWorldBelow();
  std::uint8_t _watch = 0;  // channels watching this transform or one below it
  std::uint8_t _holds = 0;  // channels with something on this transform itself
  void* _watchRecord[kWatchChannels] = {};
  int _changedSlot[kWatchChannels] = {-1, -1, -1};
  GameObject* _gameObject;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  Vec3 _localPosition{0, 0, 0};
  Vec3 _localEuler{0, 0, 0};
  Vec3 _localScale{1, 1, 1};
  // The local matrix, kept until the own values change (its cosines are the costly part of every world query).
  mutable Affine2D _local;
  mutable bool _localKept = false;
  // The world matrix, kept until this transform or one above it changes (culled objects ask for their bounds
  // every frame). _keptBelow: this one or one below may keep its world; if false, none below does, so a
  // change stops where nothing is kept.
  mutable Affine2D _world;
  mutable bool _worldKept = false;
  mutable bool _keptBelow = false;
};

}  // namespace umb
