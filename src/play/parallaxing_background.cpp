/*
 * Derives both the strip frame and the depth drift from the running time rather than adding up
 * steps, so a slow frame causes no error that lasts. Start keeps the original texture offset and
 * OnDisable puts it back.
 */
#include "play/parallaxing_background.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "play/render_bridge.h"

namespace umb {

namespace {
float Repeat(float v, float length) {
  if (length <= 0) return 0;
  float r = std::fmod(v, length);
  return r < 0 ? r + length : r;
}
}  // namespace

void ParallaxingBackground::Awake() {
  GameObject* cam = RenderBridge::MainCamera();
  cameraTransform = cam ? cam->transform() : nullptr;
}

void ParallaxingBackground::Start() {
  startPosition = transform()->position();
  RenderBridge::GetTextureOffset(gameObject(), textureOffset);
  savedOffset = textureOffset;
}

void ParallaxingBackground::Update() {
  float t = static_cast<float>(Time::time());
  // Each tile length of scroll shows one quarter of the strip. With speed 1, tile size 2 and time
  // 5, Repeat(5, 8) / 2 is 2.5, so frame 2 and offset 0.5.
  float frame = tileSizeZ > 0 ? std::floor(Repeat(t * scrollSpeed, 4 * tileSizeZ) / tileSizeZ) : 0;
  textureOffset = {frame * 0.25f, textureOffset.y};
  RenderBridge::SetTextureOffset(gameObject(), textureOffset);
  Vec3 p = transform()->position();
  p.z = startPosition.z - Repeat(t * scrollSpeed, tileSizeZ);
  if (IsAlive(cameraTransform)) {
    Vec3 c = cameraTransform->position();
    p.x = c.x;
    p.y = c.y;
  }
  transform()->setPosition(p);
}

void ParallaxingBackground::OnDisable() {
  textureOffset = savedOffset;
  RenderBridge::SetTextureOffset(gameObject(), textureOffset);
}

}  // namespace umb
