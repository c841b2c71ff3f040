/*
 * Checks when quadtree nodes split, how deep objects sink and which object a point lookup returns.
 * The tests build a root by hand, make touch objects in the engine's world and pass them to the
 * root's Add, then query with GetObjectAt or walk the nodes. Making an object does not put it in
 * the tree, so the order of Add calls is the age that breaks ties.
 */
#include <gtest/gtest.h>

#include "editor/touch/quad_tree.h"
#include "editor/touch/touch_object.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace umb::test {
namespace {

/// A quadtree on its own with touch objects of one cell each (no touch manager: the tests add them by hand).
class QuadTreeTest : public ::testing::Test {
 protected:
  // The world is emptied on both sides of a test, so objects left by an earlier one cannot leak in
  // and these do not leak out.
  void SetUp() override { Engine::Instance().ResetWorld(); }
  void TearDown() override { Engine::Instance().ResetWorld(); }
  TouchObject* Make(Vec2 at, TouchManager::Layer layer = TouchManager::Layer::Object, float scale = 1) {
    GameObject* o = GameObject::Create("T");
    o->transform()->setPosition({at.x, at.y, 0});
    o->transform()->setLocalScale({scale, scale, 1});
    TouchObject* t = o->AddComponent<TouchObject>();
    t->SetLayer(layer);
    return t;
  }
  // Follows the first child whose region contains the point, so on a shared edge the lower index
  // wins. Gives the level of the leaf reached, or -1 when no child of a split node contains the
  // point.
  static int Depth(const QuadTree* node, Vec2 p) {
    if (!node->HasNode()) return node->Level();
    for (int i = 0; i < 4; ++i)
      if (EditorUtils::IsRectContainPoint(node->Node(i)->Region(), p)) return Depth(node->Node(i), p);
    return -1;
  }
};

TEST_F(QuadTreeTest, TheEleventhObjectSplitsALeaf) {
  QuadTree* root = QuadTree::Create(0, QuadTree::kRootRegion, nullptr);
  // The ten lie on a diagonal from (-1000, -1000) to (800, 800), which fills the root without
  // splitting it.
  for (int i = 0; i < 10; ++i) root->Add(Make({-1000.0f + i * 200, -1000.0f + i * 200}));
  EXPECT_FALSE(root->HasNode());
  EXPECT_EQ(root->Objects().size(), 10u);
  root->Add(Make({1500, 1500}));
  EXPECT_TRUE(root->HasNode());
  // A split hands the objects down: the root's own list must end up empty, not keep the first ten.
  EXPECT_TRUE(root->Objects().empty());
}

// Objects at one position cannot be separated, so each split passes the whole pile to the same
// child until MAX_LEVEL stops it. A leaf there has to hold more than ten.
TEST_F(QuadTreeTest, ElevenOnOneSpotSinkToTheDeepestLevelWhereLayerThenAgeDecide) {
  QuadTree* root = QuadTree::Create(0, QuadTree::kRootRegion, nullptr);
  std::vector<TouchObject*> pile;
  for (int i = 0; i < 11; ++i) pile.push_back(Make({10.3f, 10.3f}));
  for (TouchObject* t : pile) root->Add(t);
  EXPECT_EQ(Depth(root, {10.3f, 10.3f}), QuadTree::MAX_LEVEL);
  EXPECT_EQ(root->GetObjectAt({10.3f, 10.3f, 0}), pile[0]) << "earliest among equal layers";

  TouchObject* dot = Make({10.3f, 10.3f}, TouchManager::Layer::MoveDot);
  root->Add(dot);
  EXPECT_EQ(root->GetObjectAt({10.3f, 10.3f, 0}), dot) << "a path dot on its platform wins, added last";
  // The dot stays in the tree while inactive, so the lookup itself has to pass over it.
  dot->gameObject()->SetActive(false);
  EXPECT_EQ(root->GetObjectAt({10.3f, 10.3f, 0}), pile[0]) << "inactive objects are skipped";
}

TEST_F(QuadTreeTest, EdgesAndTheOutsideOfTheRoot) {
  QuadTree* root = QuadTree::Create(0, QuadTree::kRootRegion, nullptr);
  // Eleven objects from (-1500, 1500) down to (1500, -1500) force the split that gives the root
  // children and shared edges.
  for (int i = 0; i < 11; ++i) root->Add(Make({-1500.0f + i * 300, 1500.0f - i * 300}));
  // A box across the shared edge x = 0 of children 0 and 1: found from either side and on the edge itself.
  TouchObject* across = Make({0, -100}, TouchManager::Layer::Object, 2);
  root->Add(across);
  EXPECT_EQ(root->GetObjectAt({0, -100, 0}), across);
  EXPECT_EQ(root->GetObjectAt({-0.5f, -100, 0}), across);
  EXPECT_EQ(root->GetObjectAt({0.5f, -100, 0}), across);

  TouchObject* outside = Make({3000, 3000});
  root->Add(outside);
  // An object beyond the root region is accepted without error but is linked to no node, so no
  // lookup can find it.
  EXPECT_TRUE(outside->QuadNodes().empty());
  EXPECT_EQ(root->GetObjectAt({3000, 3000, 0}), nullptr);
}

}  // namespace
}  // namespace umb::test
