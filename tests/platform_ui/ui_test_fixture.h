#pragma once
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace umb {

/// A clean world with a 1280x720 screen, one canvas at reference 1280x720 and an event system fed directly.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Instance().RemoveAllSystems();
    Engine::Instance().ResetWorld();
    Input::Reset();
    Canvas::SetScreenSize({1280, 720});
    events = std::make_unique<EventSystem>();
    canvas = MakeCanvas("Canvas", 0);
  }
  void TearDown() override {
    events.reset();
    Engine::Instance().ResetWorld();
    Input::Reset();
  }

  Canvas* MakeCanvas(const std::string& name, int sortOrder) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    auto* c = go->AddComponent<Canvas>();
    c->sortOrder = sortOrder;
    c->matchWidthOrHeight = 1;
    return c;
  }
  /// An element centred at canvas point `at` (origin at the screen centre, y up).
  RectTransform* Rect(Transform* parent, const std::string& name, Vec2 at, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return rt;
  }
  Image* Box(Transform* parent, const std::string& name, Vec2 at, Vec2 size) {
    return Rect(parent, name, at, size)->gameObject()->AddComponent<Image>();
  }
  Transform* root() { return canvas->transform(); }
  /// Screen pixel of a canvas point on the default canvas.
  Vec2 Screen(Vec2 canvasPoint) { return canvas->CanvasToScreen(canvasPoint); }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      EventSystem::LayoutAll();
      Engine::Instance().Step(1.0f / 60.0f);
    }
  }
  void Tap(Vec2 screen, int id = 1) {
    events->PointerDown(id, screen);
    events->PointerUp(id, screen);
  }
  /// Drags in `steps` frames from a to b, then holds `holdFrames` before releasing.
  void Drag(Vec2 a, Vec2 b, int steps, int holdFrames = 0, int id = 1) {
    events->PointerDown(id, a);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      events->PointerMove(id, a + (b - a) * (static_cast<float>(i) / steps));
      Frame();
    }
    for (int i = 0; i < holdFrames; ++i) {
      events->PointerMove(id, b);
      Frame();
    }
    events->PointerUp(id, b);
  }

  std::unique_ptr<EventSystem> events;
  Canvas* canvas = nullptr;
};

}  // namespace umb
