#include "platform/engine/pointer_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace umb {
namespace {

std::vector<const int*> Walk(const PointerSet<const int>& s) {
  std::vector<const int*> out;
  s.ForEach([&](const int* p) { out.push_back(p); });
  std::sort(out.begin(), out.end());
  return out;
}

// Erasing from the middle of a probe run is where an open table goes wrong silently: a later entry of the run
// becomes unreachable. Random churn over a small pool of addresses (so runs collide and wrap) against std::set.
TEST(PointerSet, AgreesWithAPlainSetThroughInsertsAndErases) {
  std::vector<int> pool(300);
  std::mt19937 rng(7);
  PointerSet<const int> set;
  std::set<const int*> plain;
  for (int step = 0; step < 40000; ++step) {
    const int* p = &pool[rng() % pool.size()];
    switch (rng() % 3) {
      case 0:
      case 1:
        ASSERT_EQ(set.insert(p), plain.insert(p).second);
        break;
      default:
        ASSERT_EQ(set.erase(p), plain.erase(p) == 1);
        break;
    }
    ASSERT_EQ(set.size(), plain.size());
    if (step % 997 == 0) {
      for (const int& x : pool) ASSERT_EQ(set.contains(&x), plain.count(&x) == 1) << step;
      ASSERT_EQ(Walk(set), std::vector<const int*>(plain.begin(), plain.end()));
    }
  }
  // Emptied entry by entry, then used again.
  for (const int& x : pool) set.erase(&x);
  EXPECT_TRUE(set.empty());
  for (const int& x : pool) EXPECT_FALSE(set.contains(&x));
  EXPECT_TRUE(set.insert(&pool[5]));
  EXPECT_EQ(Walk(set), std::vector<const int*>{&pool[5]});
}

TEST(PointerSet, RefusesNullAndForgetsAllOnClear) {
  PointerSet<const int> set;
  int a = 0, b = 0;
  EXPECT_FALSE(set.insert(nullptr));
  EXPECT_FALSE(set.contains(nullptr));
  EXPECT_FALSE(set.erase(&a));
  set.insert(&a);
  set.insert(&b);
  set.clear();
  EXPECT_EQ(set.size(), 0u);
  EXPECT_FALSE(set.contains(&a));
  EXPECT_TRUE(set.insert(&b));
}

}  // namespace
}  // namespace umb
