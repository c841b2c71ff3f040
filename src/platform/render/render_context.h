#pragma once
#include "platform/engine/math_types.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/renderer2d.h"

namespace umb {

/// What a world renderer draws with: the target and the camera of this pass, and world-to-screen helpers.
class RenderContext {
 public:
  RenderContext(Renderer2D& target, const Camera& camera) : _target(target), _camera(camera) {}

  Renderer2D& target() { return _target; }
  const Camera& camera() const { return _camera; }
  Vec2 ToScreen(Vec2 world) const { return _camera.WorldToScreen(world); }
  float pixelsPerUnit() const { return _camera.pixelsPerUnit(); }
  /// The camera's turn in degrees (screen content turns the other way).
  float cameraRotation() const { return _camera.transform()->rotationZ(); }

  /// Draws `src` of a texture onto four screen corners (top-left, top-right, bottom-right, bottom-left of the
  /// texture); a rectangle (any turn, mirrored or not) takes the exact rectangle path, anything sheared a mesh.
  void DrawMappedQuad(const TextureHandle& texture, ScreenRect src, const Vec2 corners[4], Rgba color,
                      BlendMode blend);
  /// A textured rectangle of world size `size` centred on `center`, turned by `rotation` degrees.
  void DrawWorldRect(const TextureHandle& texture, ScreenRect src, Vec2 center, Vec2 size, float rotation, Rgba color,
                     BlendMode blend);

 private:
  Renderer2D& _target;
  const Camera& _camera;
};

}  // namespace umb
