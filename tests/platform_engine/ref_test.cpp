/*
 * Checks that a Ref stops resolving as soon as its target is destroyed and stays dead when a new
 * object takes over the same memory or slot. The tests destroy a target, step a frame so that it
 * is really freed, create a successor in its place and ask the old references again.
 */
#include "platform/engine/ref.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/engine/world.h"

namespace umb {
namespace {

class Marker {
 public:
  virtual ~Marker() = default;
};
// Marker knows nothing of the engine, so a Ref<Marker> to a Probe has to learn from the component
// behind it whether it is alive.
class Probe : public Component, public Marker {};

class RefTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Instance().ResetWorld(); }
  void TearDown() override { Engine::Instance().ResetWorld(); }
  static void Frame() { Engine::Instance().Step(1.0f / 60.0f); }
};

TEST_F(RefTest, AReferenceDiesWithItsObjectAndNeverNamesTheNextOneAtTheSameAddress) {
  GameObject* old = GameObject::Create("old");
  Ref<GameObject> object = old;
  Ref<Transform> transform = old->transform();
  Ref<Probe> probe = old->AddComponent<Probe>();
  Ref<Marker> marker = probe.Get();
  ASSERT_EQ(object.Get(), old);
  ASSERT_TRUE(IsAlive(transform) && IsAlive(probe) && IsAlive(marker));

  Destroy(old);
  // Out of play at once, though the object is only freed at the end of the frame.
  EXPECT_EQ(object.Get(), nullptr);
  EXPECT_EQ(transform.Get(), nullptr);
  Frame();
  EXPECT_FALSE(IsAlive(probe));
  EXPECT_FALSE(IsAlive(marker));

  GameObject* next = GameObject::Create("next");
  // An assertion, because the checks below prove something only if the new object really sits at
  // the old address.
  ASSERT_EQ(next, old) << "the world uses freed object memory again first";
  Probe* nextProbe = next->AddComponent<Probe>();
  EXPECT_EQ(object.Get(), nullptr);
  EXPECT_EQ(transform.Get(), nullptr);
  EXPECT_FALSE(IsAlive(probe));
  EXPECT_FALSE(IsAlive(marker));
  // IsSet tells whether a target was ever assigned, not whether it still lives.
  EXPECT_TRUE(object.IsSet());
  EXPECT_EQ(Ref<GameObject>(next).Get(), next);
  EXPECT_EQ(Ref<Probe>(nextProbe).Get(), nextProbe);
  EXPECT_FALSE(object == Ref<GameObject>(next));
}

TEST_F(RefTest, ADestroyedComponentDiesAloneAndItsSlotGoesToTheNextWithANewGeneration) {
  GameObject* host = GameObject::Create("host");
  Probe* first = host->AddComponent<Probe>();
  // Copied now, since first must not be read once the frame has freed it.
  const LiveKey firstKey = first->liveKey();
  Ref<Probe> ref = first;
  Ref<Probe> copy = ref;
  Destroy(first);
  EXPECT_FALSE(IsAlive(ref));
  EXPECT_TRUE(IsAlive(Ref<GameObject>(host)));
  Frame();
  Probe* second = host->AddComponent<Probe>();
  EXPECT_EQ(second->liveKey().slot, firstKey.slot);
  EXPECT_NE(second->liveKey().generation, firstKey.generation);
  EXPECT_FALSE(IsAlive(ref));
  EXPECT_TRUE(ref == copy) << "two references to one dead object are still the same reference";
  EXPECT_TRUE(ref == nullptr);
  EXPECT_EQ(Ref<Probe>(second).Get(), second);
}

TEST_F(RefTest, OnlyEngineObjectsCanBeReferenced) {
  Marker plain;
  // This Marker is not part of any component, so there is no liveness to track and the constructor
  // throws.
  EXPECT_THROW(Ref<Marker>{&plain}, std::logic_error);
  Ref<Marker> none = nullptr;
  EXPECT_FALSE(IsAlive(none));
  EXPECT_FALSE(none.IsSet());
}

}  // namespace
}  // namespace umb
