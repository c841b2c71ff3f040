#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"

namespace umb {
namespace {

class WorldIndexTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Instance().ResetWorld(); }
  void TearDown() override { Engine::Instance().ResetWorld(); }

  // The plain answers: a walk over every object made and not yet freed (destroyed ones too, as the indexes keep
  // them until the free).
  static const std::vector<GameObject*>& Everything() { return _made; }
  static std::vector<GameObject*> PlainTagged(const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* o : Everything())
      if (o->tag() == tag) out.push_back(o);
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::size_t PlainNamed(const std::string& name) {
    std::size_t n = 0;
    for (GameObject* o : Everything()) n += o->name() == name;
    return n;
  }
  static void ExpectIndexesAgree(const char* when) {
    for (const char* tag : {"A", "B", "C"}) {
      std::vector<GameObject*> indexed = World::Instance().Tagged(tag);
      std::sort(indexed.begin(), indexed.end());
      EXPECT_EQ(indexed, PlainTagged(tag)) << when << ", tag " << tag;
    }
    for (const char* name : {"n0", "n1", "n2"}) EXPECT_EQ(World::Instance().NamedCount(name), PlainNamed(name)) << when;
  }
  static void Forget() {
    // Freed objects may have their memory reused: keep only those still in the world.
    std::vector<GameObject*> kept;
    World::Instance().ForEachObject([&](GameObject* o) { kept.push_back(o); }, true);
    _made = kept;
  }
  static inline std::vector<GameObject*> _made;
};

// The tag lists drop an object by its kept place and the name counts by name: through tagging, retagging,
// renaming, destroying (trees and single objects, the last in a list and one in the middle) and a scene unload
// that keeps a persistent object, both agree with a walk of the scene.
TEST_F(WorldIndexTest, TagListsAndNameCountsFollowEveryChange) {
  _made.clear();
  std::mt19937 rng(11);
  const char* tags[] = {"Untagged", "A", "B", "C"};
  const char* names[] = {"n0", "n1", "n2"};
  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i < 200; ++i) {
      Transform* parent = nullptr;
      if (!_made.empty() && rng() % 3 == 0) {
        GameObject* p = _made[rng() % _made.size()];
        if (!p->isDestroyed()) parent = p->transform();
      }
      GameObject* o = GameObject::Create(names[rng() % 3], parent);
      o->setTag(tags[rng() % 4]);
      _made.push_back(o);
    }
    ExpectIndexesAgree("after making");
    for (int i = 0; i < 150; ++i) {
      GameObject* o = _made[rng() % _made.size()];
      if (o->isDestroyed()) continue;
      switch (rng() % 3) {
        case 0: o->setTag(tags[rng() % 4]); break;
        case 1: o->setName(names[rng() % 3]); break;
        default: Destroy(o); break;
      }
    }
    ExpectIndexesAgree("after changes, before the free");
    World::Instance().FlushDestroyed();
    Forget();
    ExpectIndexesAgree("after the free");
  }
  GameObject* kept = _made.front()->transform()->root()->gameObject();
  kept->setTag("B");
  DontDestroyOnLoad(kept);
  World::Instance().UnloadScene();
  Forget();
  ExpectIndexesAgree("after the scene unload");
  EXPECT_FALSE(World::Instance().Tagged("B").empty());
}

}  // namespace
}  // namespace umb
