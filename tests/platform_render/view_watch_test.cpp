/*
 * Runs the view watcher against a brute-force oracle: sprites are followed, a view is passed in,
 * and what each listener was told is compared with a direct test of its renderer's bounds. Follow
 * registers a listener with a starting belief, Pass clears the call log and updates the watcher,
 * and ExpectTrue then checks beliefs, gone reports and call order. Nothing is reported between
 * passes, so a change to the scene counts only once Pass has run. The watcher and the world are
 * singletons, which is why the fixture cleans up on both sides of a test.
 */
#include "platform/render/view_watch.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/sprite_renderer.h"

namespace umb {
namespace {

// What a listener was told, beside what testing its renderer against the box says.
struct Follower : ViewWatch::Listener {
  SpriteRenderer* renderer = nullptr;
  // Tells whether the renderer still exists. The raw pointer beside it cannot, and must not be
  // followed once the object has been freed.
  Ref<SpriteRenderer> live;
  std::uint32_t handle = 0;
  std::uint64_t order = 0;
  bool inside = false;
  int goneCalls = 0;
  std::vector<std::uint64_t>* calls = nullptr;
  void ViewChanged(bool now) override {
    EXPECT_NE(now, inside) << "told of a change that is none";
    inside = now;
    calls->push_back(order);
  }
  void RendererGone() override {
    ++goneCalls;
    calls->push_back(order);
  }
};

bool Meets(const Renderer* r, const ViewWatch::View& v) {
  // A view with any unset has no bounds, so every renderer meets it. Otherwise edges count as
  // meeting: a box whose min x is 10 meets a view with x1 = 10.
  if (!v.any) return true;
  BoundsBox b = r->bounds();
  return b.max().x >= v.x0 && b.min().x <= v.x1 && b.max().y >= v.y0 && b.min().y <= v.y1;
}

class ViewWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Instance().RemoveAllSystems();
    Engine::Instance().ResetWorld();
  }
  void TearDown() override {
    // The watcher holds raw pointers to the followers and outlives the fixture, so they must be
    // taken off it before they are freed.
    for (auto& f : followers) ViewWatch::Instance().Unfollow(f->handle);
    Engine::Instance().ResetWorld();
  }
  SpriteRenderer* Sprite(Transform* parent, Vec3 at, Vec2 size = {1, 1}) {
    GameObject* o = GameObject::Create("s", parent);
    o->transform()->setLocalPosition(at);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->setSize(size);
    return r;
  }
  Follower* Follow(SpriteRenderer* r, std::uint64_t order, bool believed = false) {
    auto f = std::make_unique<Follower>();
    f->renderer = r;
    f->live = r;
    f->order = order;
    // Must equal the belief handed to the watcher, or the first correct call would look like a
    // change that is none.
    f->inside = believed;
    f->calls = &calls;
    f->handle = ViewWatch::Instance().Follow(r, f.get(), believed, order);
    // The vector holds pointers, so growing it never moves a Follower whose address the watcher
    // has.
    followers.push_back(std::move(f));
    return followers.back().get();
  }
  void Pass(const ViewWatch::View& v) {
    calls.clear();
    ViewWatch::Instance().Update(v);
  }
  // Every follower's belief is the plain answer, and a gone renderer was told once.
  void ExpectTrue(const ViewWatch::View& v, const char* when) {
    for (auto& f : followers) {
      if (!f->handle) continue;
      if (!f->live) {
        EXPECT_EQ(f->goneCalls, 1) << when;
        continue;
      }
      EXPECT_EQ(f->goneCalls, 0) << when;
      EXPECT_EQ(f->inside, Meets(f->renderer, v)) << when << ": follower " << f->order;
    }
    EXPECT_TRUE(std::is_sorted(calls.begin(), calls.end())) << when << ": calls out of order";
  }
  std::vector<std::unique_ptr<Follower>> followers;
  std::vector<std::uint64_t> calls;
};

TEST_F(ViewWatchTest, AgreesWithThePlainTestThroughMovesLooksTreeChangesAndDestruction) {
  std::mt19937 rng(7);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Gives values from -span/2 to just under span/2: coord(8) runs from -4 to almost 4.
  auto coord = [&](float span) { return (static_cast<float>(rng() % 10000) / 10000.0f - 0.5f) * span; };
  std::vector<GameObject*> groups;
  for (int g = 0; g < 4; ++g) {
    groups.push_back(GameObject::Create("group"));
    groups.back()->transform()->setPosition({coord(20), coord(10), 0});
  }
  // Orders fall from 1000 to 701 while following goes on, so calls made in order of following
  // would fail the sort check. Every third sprite starts without a parent.
  for (int i = 0; i < 300; ++i) {
    Transform* parent = i % 3 == 0 ? nullptr : groups[static_cast<std::size_t>(pick(4))]->transform();
    // Some believe they are inside at first, as a culler does before its first test.
    Follow(Sprite(parent, {coord(50), coord(25), 0}, {0.2f + coord(2) + 1, 0.2f + coord(2) + 1}), 1000 - i,
           i % 5 == 0);
  }
  ViewWatch::View view{true, -10, -6, 10, 6};
  Pass(view);
  ExpectTrue(view, "first pass");

  for (int step = 0; step < 1500; ++step) {
    Follower* f = followers[static_cast<std::size_t>(pick(static_cast<int>(followers.size())))].get();
    SpriteRenderer* r = f->live.Get();
    switch (pick(12)) {
      // The view shifts but stays 20 by 12. This is also the way back from the unbounded view of
      // case 11.
      case 0: view = {true, view.x0 + coord(8), view.y0 + coord(4), 0, 0}; view.x1 = view.x0 + 20; view.y1 = view.y0 + 12; break;
      case 1: if (r) r->transform()->setPosition({coord(40), coord(20), 0}); break;
      // Only the group is touched here and in case 3, yet the bounds of its children change with
      // it.
      case 2: groups[static_cast<std::size_t>(pick(4))]->transform()->Translate({coord(10), coord(6), 0}); break;
      case 3: groups[static_cast<std::size_t>(pick(4))]->transform()->RotateZ(coord(90)); break;
      case 4: if (r) r->setSize({0.1f + coord(20) + 10, 0.5f}); break;  // now and then larger than the grid takes
      case 5: if (r) r->setFlipX(!r->flipX()); break;
      case 6: if (r) r->setEnabled(!r->enabled()); break;  // switched off, it is still followed
      case 7: if (r) r->gameObject()->SetActive(!r->gameObject()->activeSelf()); break;
      case 8: if (r) r->transform()->SetParent(pick(2) ? groups[static_cast<std::size_t>(pick(4))]->transform() : nullptr); break;
      case 9:
        if (r && pick(3) == 0) {
          if (pick(2)) Destroy(static_cast<Component*>(r));
          else Destroy(r->gameObject());
        }
        break;
      case 10:  // followed again: what it believes then is corrected by the next pass
        ViewWatch::Instance().Unfollow(f->handle);
        // The renderer may already be gone. The new registration is then told so once more, so the
        // count starts again.
        f->goneCalls = 0;
        f->inside = pick(2) == 0;
        f->handle = ViewWatch::Instance().Follow(r, f, f->inside, f->order);
        break;
      case 11: view = {false}; break;
    }
    // Flushing on only some steps lets passes meet renderers that are destroyed but not yet freed
    // as well as freed ones.
    if (pick(4) == 0) World::Instance().FlushDestroyed();
    if (pick(2) == 0) {
      Pass(view);
      ExpectTrue(view, "after a change");
      // Stops at the first bad step, since a wrong belief would set off further failures later.
      if (::testing::Test::HasFailure()) FAIL() << "at step " << step;
    }
  }
}

TEST_F(ViewWatchTest, AFollowedRendererThatIsDestroyedIsToldOnceAndTheOthersStayQuiet) {
  Follower* a = Follow(Sprite(nullptr, {0, 0, 0}), 1, true);
  Follower* b = Follow(Sprite(nullptr, {0, 0, 0}), 2, true);
  Follower* none = Follow(nullptr, 3, true);
  ViewWatch::View view{true, -5, -5, 5, 5};
  Pass(view);
  EXPECT_EQ(calls, (std::vector<std::uint64_t>{3})) << "no renderer: gone at the first pass";
  Destroy(static_cast<Component*>(a->renderer));
  Pass(view);
  EXPECT_EQ(a->goneCalls, 1) << "destroyed this frame: gone before it is freed";
  World::Instance().FlushDestroyed();
  // Two passes after the flush would show a second gone call, if there were one.
  Pass(view);
  Pass(view);
  EXPECT_EQ(a->goneCalls, 1);
  EXPECT_EQ(none->goneCalls, 1);
  EXPECT_EQ(b->goneCalls, 0);
  EXPECT_TRUE(b->inside);
}

TEST_F(ViewWatchTest, RenderersThatStayAwayFromTheViewAreNotLookedAt) {
  // Lays out 100 columns and 20 rows, 3 units apart, so x reaches 297 and y 57 while the view is
  // only 4 by 4.
  for (int i = 0; i < 2000; ++i) Follow(Sprite(nullptr, {static_cast<float>(i % 100) * 3, static_cast<float>(i / 100) * 3, 0}), i);
  ViewWatch::View view{true, -2, -2, 2, 2};
  Pass(view);
  for (int frame = 0; frame < 3; ++frame) {
    view.x0 += 0.5f, view.x1 += 0.5f;
    Pass(view);
    ExpectTrue(view, "view moved");
    // Under 40 of the 2000 may be tested once the view slides by half a unit. The first pass,
    // which has to place them all, is not held to this.
    EXPECT_LT(ViewWatch::Instance().lastTested(), 40u);
  }
}

}  // namespace
}  // namespace umb
