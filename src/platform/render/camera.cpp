/*
 * Tracks the enabled cameras and converts points between screen pixels and world units. OnEnable
 * and OnDisable edit one static list, so main() and allCameras() see cameras in the order they
 * were enabled. The conversions combine the transform with pixelsPerUnit(), and in x and y
 * ScreenToWorldPoint and WorldToScreen must stay inverses of each other.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/screen.h"

namespace umb {

namespace {
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> all;
  return all;
}
}  // namespace

const std::vector<Camera*>& Camera::allCameras() { return Registry(); }

Camera* Camera::main() {
  for (Camera* c : Registry())
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return Registry().empty() ? nullptr : Registry().front();
}

void Camera::OnEnable() {
  if (_registered) return;
  Registry().push_back(this);
  _registered = true;
}

void Camera::OnDisable() {
  if (!_registered) return;
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  _registered = false;
}

// A camera destroyed while enabled would otherwise leave a dangling pointer in the list.
Camera::~Camera() { OnDisable(); }

float Camera::aspect() const { return Screen::aspect(); }

float Camera::pixelsPerUnit() const {
  // The floor keeps the division below away from zero and negative sizes.
  float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  return Screen::height() / (2 * size);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec3 pos = transform()->position();
  float angle = transform()->rotationZ() * kDeg2Rad;
  float ppu = pixelsPerUnit();
  // On a 1280x720 screen with size 5 there are 72 pixels per unit, so pixel (1000, 180) lies (5,
  // 2.5) units from the centre before rotation.
  float lx = (screen.x - Screen::width() * 0.5f) / ppu;
  float ly = (Screen::height() * 0.5f - screen.y) / ppu;
  float c = std::cos(angle), s = std::sin(angle);
  return {pos.x + c * lx - s * ly, pos.y + s * lx + c * ly, pos.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 pos = transform()->position();
  Vec2 p = WorldToScreen(world.xy());
  return {p.x, p.y, world.z - pos.z};
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
  Vec3 pos = transform()->position();
  float angle = transform()->rotationZ() * kDeg2Rad;
  float c = std::cos(angle), s = std::sin(angle);
  float dx = world.x - pos.x, dy = world.y - pos.y;
  // Rotates by the opposite angle, undoing the camera's turn.
  float lx = c * dx + s * dy, ly = -s * dx + c * dy;
  float ppu = pixelsPerUnit();
  return {Screen::width() * 0.5f + lx * ppu, Screen::height() * 0.5f - ly * ppu};
}

BoundsBox Camera::viewBounds() const {
  Vec3 pos = transform()->position();
  float angle = transform()->rotationZ() * kDeg2Rad;
  float c = std::fabs(std::cos(angle)), s = std::fabs(std::sin(angle));
  float hw = halfWidth(), hh = orthographicSize;
  // Half extents of the box around the turned view; at 90 degrees they swap.
  float ex = c * hw + s * hh, ey = s * hw + c * hh;
  float zMid = pos.z + (nearClipPlane + farClipPlane) * 0.5f;
  return {{pos.x, pos.y, zMid}, {ex, ey, (farClipPlane - nearClipPlane) * 0.5f}};
}

bool Camera::IsVisible(const BoundsBox& b) const {
  BoundsBox v = viewBounds();
  Vec3 bmin = b.min(), bmax = b.max(), vmin = v.min(), vmax = v.max();
  // Boxes that only touch count as visible.
  return bmax.x >= vmin.x && bmin.x <= vmax.x && bmax.y >= vmin.y && bmin.y <= vmax.y && bmax.z >= vmin.z &&
         bmin.z <= vmax.z;
}

}  // namespace umb
