// Searches by kind pass over the subtrees whose kept kinds cannot hold what is searched for. A kept set that
// missed a kind would silently lose results: every search is compared with a plain walk that casts each
// component, through adds, removals, moves, switching on and off, and kinds first seen in mid-run.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/world.h"

namespace umb {
namespace {

// Stands outside the Component classes, so a component reaches it only by a cast across its bases.
// A search for IA has to find K1, K3 and Late2, whose only common component base is Component
// itself.
struct IA {
  virtual ~IA() = default;
};
struct IB {
  virtual ~IB() = default;
};
class K1 : public Component, public IA {};
class K2 : public Component {};
class K3 : public Component, public IA, public IB {};
// A search for K2 must also find this class and Late2, as both derive from it.
class K4 : public K2 {};
class Late1 : public Component, public IB {};  // first made after every search above has been asked
class Late2 : public K2, public IA {};

// The reference answer for the searches over the whole world. Without includeInactive it also
// leaves out disabled components. Results are compared element by element, so the order of the
// walk counts as well.
template <typename T> std::vector<T*> PlainFind(bool includeInactive) {
  std::vector<T*> out;
  World::Instance().ForEachObject(
      [&](GameObject* o) {
        for (auto& c : o->components())
          if (!c->isDestroyed() && (includeInactive || c->enabled()))
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      },
      includeInactive);
  return out;
}

// The reference for searches below one object: the object's own components first, then each child
// in depth. An inactive object ends the walk there, since nothing below it is active in the
// hierarchy. Unlike PlainFind it does not look at enabled, so disabled components are expected in
// the result.
template <typename T> void PlainCollect(GameObject* o, bool includeInactive, std::vector<T*>& out) {
  if (!includeInactive && !o->activeInHierarchy()) return;
  for (auto& c : o->components())
    if (!c->isDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (Transform* child : o->transform()->children()) PlainCollect(child->gameObject(), includeInactive, out);
}

class ComponentKindsTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Instance().ResetWorld(); }
  void TearDown() override { Engine::Instance().ResetWorld(); }

  template <typename T> void ExpectSearchesAgree(const std::vector<GameObject*>& objects, int step) {
    for (bool inactive : {false, true}) {
      ASSERT_EQ(FindObjectsOfType<T>(inactive), PlainFind<T>(inactive)) << step << " " << typeid(T).name();
      std::vector<T*> plain = PlainFind<T>(inactive);
      ASSERT_EQ(FindObjectOfType<T>(inactive), plain.empty() ? nullptr : plain.front()) << step;
      for (GameObject* o : objects) {
        // A destroyed object stays in memory until FlushDestroyed, so its pointer can still be
        // asked here.
        if (o->isDestroyed()) continue;
        std::vector<T*> below;
        PlainCollect(o, inactive, below);
        ASSERT_EQ(o->GetComponentsInChildren<T>(inactive), below) << step << " " << typeid(T).name();
        ASSERT_EQ(o->GetComponentInChildren<T>(inactive), below.empty() ? nullptr : below.front()) << step;
      }
    }
  }
  // K1 and K4 are not searched by name; they turn up in the results for IA and K2. The late kinds
  // are asked for from the start, while no component of them exists yet.
  void ExpectAllAgree(const std::vector<GameObject*>& objects, int step) {
    ExpectSearchesAgree<IA>(objects, step);
    ExpectSearchesAgree<IB>(objects, step);
    ExpectSearchesAgree<K2>(objects, step);
    ExpectSearchesAgree<K3>(objects, step);
    ExpectSearchesAgree<Late1>(objects, step);
    ExpectSearchesAgree<Late2>(objects, step);
  }
};

TEST_F(ComponentKindsTest, SearchesByKindFindWhatAPlainWalkFinds) {
  // The fixed seed repeats the same sequence of steps, so the step number in a failure leads back
  // to the same state.
  std::mt19937 rng(5);
  std::vector<GameObject*> objects;
  // Gives up after eight draws that all hit destroyed objects and returns null, which callers must
  // handle. The list may not be empty, because its size is the divisor.
  auto any = [&]() -> GameObject* {
    for (int tries = 0; tries < 8; ++tries) {
      GameObject* o = objects[rng() % objects.size()];
      if (!o->isDestroyed()) return o;
    }
    return nullptr;
  };
  auto addKind = [&](GameObject* o, bool late) {
    // Without late the draw ends at 3, so the last two kinds cannot come up.
    switch (rng() % (late ? 6 : 4)) {
      case 0: o->AddComponent<K1>(); break;
      case 1: o->AddComponent<K2>(); break;
      case 2: o->AddComponent<K3>(); break;
      case 3: o->AddComponent<K4>(); break;
      case 4: o->AddComponent<Late1>(); break;
      default: o->AddComponent<Late2>(); break;
    }
  };
  for (int i = 0; i < 60; ++i) {
    // The test for an empty list comes first and keeps any() from dividing by zero. About one
    // object in four becomes a root.
    GameObject* parent = objects.empty() || rng() % 4 == 0 ? nullptr : any();
    objects.push_back(GameObject::Create("o", parent ? parent->transform() : nullptr));
    if (rng() % 3 == 0) addKind(objects.back(), false);
  }
  // Step -1 marks the state before the first random change.
  ExpectAllAgree(objects, -1);
  for (int step = 0; step < 300; ++step) {
    GameObject* o = any();
    if (!o) continue;
    switch (rng() % 8) {
      // The late kinds can appear from step 151 on, after many searches for them have already
      // found nothing.
      case 0: addKind(o, step > 150); break;
      case 1: objects.push_back(GameObject::Create("o", o->transform())); break;
      case 2: {  // moved under another (never under itself or below)
        GameObject* to = any();
        // Moving an object under itself or one of its descendants would close a loop in the tree,
        // so in those cases it becomes a root.
        if (to && to != o && !to->transform()->IsChildOf(o->transform())) o->transform()->SetParent(to->transform());
        else o->transform()->SetParent(nullptr);
        break;
      }
      case 3: o->SetActive(!o->activeSelf()); break;
      case 4:
        if (!o->components().empty()) {
          Component* c = o->components()[rng() % o->components().size()].get();
          c->setEnabled(!c->enabled());
        }
        break;
      case 5:
        // The component is marked and stays in the list until the flush, so the searches must pass
        // over it in the meantime.
        if (!o->components().empty()) Destroy(o->components()[rng() % o->components().size()].get());
        break;
      case 6: Destroy(o); break;
      default:
        World::Instance().FlushDestroyed();
        // Freed objects leave the list: what is left is what the world still holds.
        objects.clear();
        World::Instance().ForEachObject([&](GameObject* g) { objects.push_back(g); }, true);
        // Leaves at least one object for the next draw from the list.
        if (objects.empty()) objects.push_back(GameObject::Create("o"));
        break;
    }
    // Compared after each change and not just at the end, so a difference is reported at the step
    // that brought it.
    ExpectAllAgree(objects, step);
  }
}

}  // namespace
}  // namespace umb
