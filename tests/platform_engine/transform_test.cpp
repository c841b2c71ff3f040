#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace umb {
namespace {

class TransformTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Instance().ResetWorld(); }
  void TearDown() override { Engine::Instance().ResetWorld(); }
};

void ExpectSame(const Affine2D& a, const Affine2D& b) {
  EXPECT_EQ(a.a, b.a);
  EXPECT_EQ(a.b, b.b);
  EXPECT_EQ(a.c, b.c);
  EXPECT_EQ(a.d, b.d);
  EXPECT_EQ(a.tx, b.tx);
  EXPECT_EQ(a.ty, b.ty);
}

// The world matrix is kept between questions: every change above a transform must reach it, and the kept
// value must be the one composed afresh, to the bit (replays depend on it).
TEST_F(TransformTest, KeptWorldFollowsEveryChangeAbove) {
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", root->transform());
  GameObject* leaf = GameObject::Create("leaf", mid->transform());
  GameObject* other = GameObject::Create("other");
  root->transform()->setLocalEulerAngles({0, 0, 33.3f});
  mid->transform()->setLocalPosition({1.7f, -0.3f, 0});
  leaf->transform()->setLocalPosition({0.25f, 2.5f, 0});
  other->transform()->setLocalPosition({-4, 9, 0});
  other->transform()->setLocalScale({2, 0.5f, 1});

  // The same chain built again, never asked before each comparison: its answer is composed from nothing.
  auto fresh = [](Vec3 rootEuler, Vec3 rootPos, Vec3 midPos, Vec3 midScale, Vec3 leafPos) {
    Transform r(nullptr), m(nullptr), l(nullptr);
    r.setLocalEulerAngles(rootEuler);
    r.setLocalPosition(rootPos);
    m.setLocalPosition(midPos);
    m.setLocalScale(midScale);
    l.setLocalPosition(leafPos);
    return r.LocalMatrix() * (m.LocalMatrix() * l.LocalMatrix());
  };
  Transform* rt = root->transform();
  Transform* mt = mid->transform();
  Transform* lt = leaf->transform();
  auto now = [&] { return fresh(rt->localEulerAngles(), rt->localPosition(), mt->localPosition(), mt->localScale(),
                                lt->localPosition()); };

  ExpectSame(lt->WorldMatrix(), now());
  rt->setLocalPosition({3, 4, 0});  // two levels up
  ExpectSame(lt->WorldMatrix(), now());
  mt->setLocalScale({-1, 2, 1});  // the parent
  ExpectSame(lt->WorldMatrix(), now());
  rt->RotateZ(90);
  ExpectSame(lt->WorldMatrix(), now());
  // The position goes through the parent's kept matrix.
  Vec2 p = (rt->LocalMatrix() * mt->LocalMatrix()).Apply(lt->localPosition().xy());
  EXPECT_EQ(lt->position().x, p.x);
  EXPECT_EQ(lt->position().y, p.y);

  // Moved under another parent: the old chain no longer counts, the new one does, before and after it moves.
  lt->SetParent(other->transform(), false);
  Affine2D expected = other->transform()->LocalMatrix() * lt->LocalMatrix();
  ExpectSame(lt->WorldMatrix(), expected);
  rt->setLocalPosition({100, 100, 0});
  ExpectSame(lt->WorldMatrix(), expected);
  other->transform()->setLocalPosition({5, 5, 0});
  ExpectSame(lt->WorldMatrix(), other->transform()->LocalMatrix() * lt->LocalMatrix());
  // With the world position kept, the answer stays where it was.
  Vec3 before = lt->position();
  lt->SetParent(mt, true);
  EXPECT_NEAR(lt->position().x, before.x, 1e-4f);
  EXPECT_NEAR(lt->position().y, before.y, 1e-4f);
}

}  // namespace
}  // namespace umb
