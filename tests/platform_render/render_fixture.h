#pragma once
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/light2d.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"

namespace umb::testing {

/// A headless 160 x 90 frame seen by a main camera at (0, 0, -10) showing 9 units of height: 10 pixels a unit,
/// so screen (80 + 10x, 45 - 10y) shows world (x, y).
class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine& e = Engine::Instance();
    e.RemoveAllSystems();
    e.ResetWorld();
    // The lighting is the scene's (a scene load resets it); a test that built one directly may have left it set.
    Lighting::Reset();
    RenderOptions o;
    o.headless = true;
    o.width = 160;
    o.height = 90;
    system = e.AddSystem(std::make_unique<RenderSystem>(o));
    system->setDrawEveryFrame(true);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 4.5f;
    camera->backgroundColor = {0, 0, 0, 1};
  }
  void TearDown() override {
    Engine::Instance().ResetWorld();
    Engine::Instance().RemoveAllSystems();
    Lighting::Reset();
  }

  static TextureHandle Solid(Rgba c, int w = 10, int h = 10) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i)
      px.insert(px.end(), {std::uint8_t(c.r * 255), std::uint8_t(c.g * 255), std::uint8_t(c.b * 255), std::uint8_t(c.a * 255)});
    return TextureHandle::Create(w, h, std::move(px), TextureFilter::Nearest);
  }
  /// A 1 x 1 unit opaque square of colour `c` at `pos`.
  SpriteRenderer* Square(Rgba c, Vec3 pos, const std::string& layer = "Default", int order = 0) {
    GameObject* o = GameObject::Create("square");
    o->transform()->setPosition(pos);
    auto* sr = o->AddComponent<SpriteRenderer>();
    Sprite s;
    s.texture = Solid(c);
    s.pixelsPerUnit = 10;
    sr->setSprite(s);
    sr->setSortingLayerName(layer);
    sr->setSortingOrder(order);
    return sr;
  }
  void Frame() { Engine::Instance().Step(1.0f / 60); }
  /// The pixel showing world point (x, y) in the frame just drawn (read back from the kept surface).
  Rgba At(float x, float y) {
    Vec2 s = camera->WorldToScreen({x, y});
    return system->renderer().ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  RenderSystem* system = nullptr;
  Camera* camera = nullptr;
};

inline bool Near(Rgba a, Rgba b, float tol = 0.03f) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

}  // namespace umb::testing
