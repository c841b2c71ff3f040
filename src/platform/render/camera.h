#pragma once
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace umb {

/// An orthographic view of the world: `orthographicSize` is half the view's height in world units, the width
/// follows the screen's aspect; it looks along +z from its transform (rotation about z turns the view).
/// Screen points are pixels from the top left, y down.
class Camera : public Component {
 public:
  float orthographicSize = 5;
  Rgba backgroundColor{0.02f, 0.02f, 0.035f, 1};
  /// Only what lies between these distances in front of the camera is drawn (an object pushed behind the
  /// camera is hidden).
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  /// Cameras draw from low to high depth; the first clears with its background colour.
  float depth = 0;
  bool clearBackground = true;

  /// The enabled camera tagged "MainCamera", else the first enabled camera; nullptr when there is none.
  static Camera* main();
  static const std::vector<Camera*>& allCameras();

  float aspect() const;
  /// Half the view's width in world units.
  float halfWidth() const { return orthographicSize * aspect(); }
  /// Screen pixels per world unit.
  float pixelsPerUnit() const;
  /// Screen pixels to world; z is the camera's depth plus the given z (as a distance in front of it).
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec2 WorldToScreen(Vec2 world) const;
  /// The axis-aligned world box the view covers (a rotated view's enclosing box).
  BoundsBox viewBounds() const;
  /// Whether any part of the box lies in the view, depth limits included.
  bool IsVisible(const BoundsBox& bounds) const;

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

 private:
  bool _registered = false;
};

}  // namespace umb
