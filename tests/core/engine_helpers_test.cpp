/*
 * Runs two helpers against a live engine: one copies a registered template and returns a component
 * from the copy, the other puts off a function until the end of the frame. The tests step frames
 * by hand, because the results they check show only after a step.
 */
#include <gtest/gtest.h>

#include "core/common_utils.h"
#include "core/engine_fixture.h"
#include "core/resources_utils.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace umb {
namespace {

using EngineHelpersTest = test::EngineFixture;

struct Marker : Component {
  int value = 0;
};
// Its count shows whether a callback ran before or after Update.
struct Counter : Component {
  int updates = 0;
  void Update() override { ++updates; }
};

TEST_F(EngineHelpersTest, TemplateLoaderFindsTheComponentInTheCopy) {
  // Marker sits on the child, so the lookup has to search below the copy's root.
  Templates::Register("Dialogs/Test", [](Transform* parent) {
    GameObject* root = GameObject::Create("TestDialog", parent);
    GameObject::Create("Body", root->transform())->AddComponent<Marker>()->value = 7;
    return root;
  });
  GameObject* parent = GameObject::Create("Canvas");
  Marker* m = ResourcesUtils::Load<Marker>("Dialogs/Test", parent->transform());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->value, 7);
  EXPECT_EQ(m->transform()->parent()->parent(), parent->transform());
  EXPECT_FALSE(ResourcesUtils::Load<Marker>("Dialogs/Missing"));

  std::size_t before = World::Instance().ObjectCount();
  EXPECT_FALSE(ResourcesUtils::Load<Counter>("Dialogs/Test"));  // no such component: the copy goes away
  Frame();
  EXPECT_EQ(World::Instance().ObjectCount(), before);
}

TEST_F(EngineHelpersTest, EndOfFrameCallRunsOnceAfterTheFrameUnlessTheActorIsGone) {
  Counter* actor = GameObject::Create("Actor")->AddComponent<Counter>();
  // Starting at -1 keeps a callback that never ran distinct from one that saw zero updates.
  int runs = 0, updatesSeen = -1;
  CommonUtils::RunFunctionAtEndOfFrame(actor, [&] {
    ++runs;
    updatesSeen = actor->updates;
  });
  EXPECT_EQ(runs, 0);
  Frame();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(updatesSeen, 1);  // after this frame's update
  Frames(3);
  EXPECT_EQ(runs, 1);

  Counter* doomed = GameObject::Create("Doomed")->AddComponent<Counter>();
  CommonUtils::RunFunctionAtEndOfFrame(doomed, [&] { ++runs; });
  Destroy(doomed->gameObject());
  Frames(2);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace umb
