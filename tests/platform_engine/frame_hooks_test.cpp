// The world's frame-hook lists drop components that are switched off and take them back when switched on; the
// walk must still call exactly the components a walk over all of them would, in creation order.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace umb {
namespace {

class Hooked;
std::vector<Ref<Hooked>> g_all;     // every one made, in creation order
std::size_t g_walkStart = 0;         // how many there were when this frame's Update walk began
std::size_t g_previous = 0;          // the index of the one the walk called last
std::mt19937 g_rng;
int Pick(int n) { return static_cast<int>(g_rng() % static_cast<unsigned>(n)); }

class Hooked : public Component {
 public:
  std::size_t index = 0;
  bool began = false;
  bool marker = false;  // the first one: never touched, so its Update opens every walk
  void Start() override { began = true; }
  void Update() override;
};

bool Eligible(Hooked* h) {
  return h && h->began && h->isActiveAndEnabled() && !h->gameObject()->isDestroyed();
}

Hooked* Make(Transform* parent) {
  GameObject* o = GameObject::Create("h", parent);
  auto* h = o->AddComponent<Hooked>();
  h->index = g_all.size();
  g_all.push_back(h);
  return h;
}

// Everything the walk passed over since its last call must have been out of the walk at that moment (no code ran
// between that call and now, so now is that moment).
void ExpectSkippedUpTo(std::size_t end, const char* where) {
  for (std::size_t k = g_previous + 1; k < end && k < g_walkStart; ++k)
    EXPECT_FALSE(Eligible(g_all[k].Get())) << "component " << k << " was passed over " << where;
}

void Disturb() {
  Hooked* target = g_all[1 + static_cast<std::size_t>(Pick(static_cast<int>(g_all.size()) - 1))].Get();
  switch (Pick(10)) {
    case 0: case 1: case 2: case 3:
      if (target) target->setEnabled(!target->enabled());
      break;
    case 4: case 5: case 6:
      if (target) target->gameObject()->SetActive(!target->gameObject()->activeSelf());
      break;
    case 7:
      if (target && Pick(4) == 0) Destroy(static_cast<Component*>(target));
      break;
    case 8:
      if (target && Pick(4) == 0) Destroy(target->gameObject());
      break;
    case 9:
      Make(target && Pick(2) ? target->transform() : nullptr);
      break;
  }
}

void Hooked::Update() {
  if (marker) {
    g_walkStart = g_all.size();
    g_previous = 0;
    return;
  }
  EXPECT_LT(index, g_walkStart) << "made during the walk, yet called in it";
  EXPECT_GT(index, g_previous) << "called out of creation order";
  ExpectSkippedUpTo(index, "before a call");
  g_previous = index;
  for (int n = Pick(3); n > 0; --n) Disturb();
}

TEST(FrameHooks, SwitchedOffComponentsLeaveTheWalkAndComeBackInTheirPlace) {
  Engine::Instance().ResetWorld();
  g_all.clear();
  g_rng.seed(11);
  Make(nullptr)->marker = true;
  for (int i = 0; i < 60; ++i) Make(i % 4 == 0 || i < 4 ? nullptr : g_all[1 + static_cast<std::size_t>(Pick(i))]->transform());
  for (int frame = 0; frame < 300; ++frame) {
    Engine::Instance().Step(1.0f / 60.0f);
    ExpectSkippedUpTo(g_all.size(), "after the last call");
    if (::testing::Test::HasFailure()) FAIL() << "in frame " << frame;
    for (int n = Pick(4); n > 0; --n) Disturb();  // between frames too
    if (g_all.size() > 400) break;
  }
  Engine::Instance().ResetWorld();
}

}  // namespace
}  // namespace umb
