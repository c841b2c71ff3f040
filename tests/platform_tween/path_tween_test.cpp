#include "platform/tween/path_tween.h"

#include <gtest/gtest.h>

#include "platform/tween/tweens.h"

namespace umb {
namespace {

float Dist(Vec3 a, Vec3 b) { return (a - b).Length(); }

TEST(PathTween, TwoPointsAreAStraightLine) {
  PathTween p(nullptr, {{0, 0, 0}, {4, 2, 0}}, 1);
  EXPECT_FALSE(p.isCurved());
  EXPECT_EQ(p.samples().size(), 2u);
  EXPECT_LT(Dist(p.PointAt(0.5f), {2, 1, 0}), 1e-5);
  EXPECT_LT(Dist(p.PointAt(0.25f), {1, 0.5f, 0}), 1e-5);
}

TEST(PathTween, MorePointsCurveThroughEveryPoint) {
  std::vector<Vec3> pts{{0, 0, -10}, {2, 2, -10}, {4, 0, -10}, {6, 2, -10}};
  PathTween p(nullptr, pts, 1);
  ASSERT_TRUE(p.isCurved());
  ASSERT_EQ(p.samples().size(), 3u * PathTween::kSubdivisions + 1);
  for (size_t i = 0; i < pts.size(); ++i)
    EXPECT_LT(Dist(p.samples()[i * PathTween::kSubdivisions], pts[i]), 1e-5) << i;
  // The curve bows past the straight line: halfway along the first leg it is not on the chord.
  Vec3 mid = p.samples()[PathTween::kSubdivisions / 2];
  EXPECT_GT(Dist(mid, {1, 1, -10}), 0.05f);
  EXPECT_FLOAT_EQ(mid.z, -10);
  EXPECT_GT(p.length(), 3 * std::sqrt(8.0f));

  PathTween straight(nullptr, pts, 1, PathType::Linear);
  EXPECT_FALSE(straight.isCurved());
  EXPECT_NEAR(straight.length(), 3 * std::sqrt(8.0f), 1e-4);
}

TEST(PathTween, ConstantSpeedCoversEqualDistancesInEqualTimes) {
  // Uneven legs: 1 unit then 9 units.
  std::vector<Vec3> pts{{0, 0, 0}, {1, 0, 0}, {10, 0, 0}};
  PathTween even(nullptr, pts, 1, PathType::Linear, true);
  EXPECT_NEAR(even.PointAt(0.5f).x, 5, 1e-4);
  PathTween perLeg(nullptr, pts, 1, PathType::Linear, false);
  EXPECT_NEAR(perLeg.PointAt(0.5f).x, 1, 1e-4);  // each leg takes half the time

  PathTween curve(nullptr, {{0, 0, 0}, {3, 3, 0}, {6, 0, 0}, {7, 5, 0}}, 1);
  // Distance travelled in each twentieth of the time, measured along the path in fine steps.
  float step = curve.length() / 20;
  for (int i = 0; i < 20; ++i) {
    float d = 0;
    for (int k = 0; k < 50; ++k)
      d += Dist(curve.PointAt((i + k / 50.0f) / 20), curve.PointAt((i + (k + 1) / 50.0f) / 20));
    EXPECT_NEAR(d, step, step * 0.01f) << i;
  }
}

TEST(PathTween, RunsThroughThePointsAndEndsOnTheLast) {
  TweenManager::Instance().KillAll();
  Vec3 at;
  std::vector<Vec3> visited;
  bool done = false;
  auto t = Tweens::Path([&](const Vec3& p) { at = p; visited.push_back(p); },
                        {{0, 0, 0}, {2, 2, 0}, {4, 0, 0}}, 2.0f);
  t->SetEase(Ease::Linear)->OnComplete([&] { done = true; });
  for (int i = 0; i < 130 && !done; ++i) TweenManager::Instance().Update(1.0f / 60, 1.0f / 60);
  EXPECT_TRUE(done);
  EXPECT_EQ(at, (Vec3{4, 0, 0}));
  // By symmetry the middle of the run is the middle point.
  ASSERT_GT(visited.size(), 60u);
  EXPECT_LT(Dist(visited[59], {2, 2, 0}), 0.05f);
}

TEST(PathTween, NoPointsIsAnError) {
  EXPECT_THROW(PathTween(nullptr, {}, 1), std::invalid_argument);
  PathTween one(nullptr, {{1, 2, 3}}, 1);
  EXPECT_EQ(one.PointAt(0.7f), (Vec3{1, 2, 3}));
}

}  // namespace
}  // namespace umb
