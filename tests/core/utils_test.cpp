/*
 * Pins down the text forms of clocks and durations, the rounding, the reading of vectors from JSON
 * and the random names. The helpers are static functions fed with fixed values. The one call that
 * reads the real clock is checked for its length only.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/common_utils.h"
#include "core/time_helper.h"

namespace umb {
namespace {

TEST(TimeHelperTest, FormatTime) {
  // Fractions are cut, hours appear from 3600 s on, and they do not wrap at 24: 108061 s gives
  // 30:01:01.
  const std::pair<double, const char*> cases[] = {
      {59.9, "00:59"}, {3725, "01:02:05"}, {0, "00:00"}, {60, "01:00"}, {3599.99, "59:59"}, {3600, "01:00:00"},
      {36000 * 3 + 61, "30:01:01"},
  };
  for (auto [seconds, text] : cases) EXPECT_EQ(TimeHelper::formatTime(seconds), text) << seconds;
}

TEST(TimeHelperTest, ClockStrings) {
  // Each field has a different value, so two swapped fields would show in the text.
  LocalDateTime d{2026, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(TimeHelper::getCurrentTimeString(d), "20260304050607");
  EXPECT_EQ(CommonUtils::GetTodayTimeString(d), "2026-3-4 5:6:7:8");
  EXPECT_EQ(CommonUtils::GetTimeString(d, "DD/MM/YYYY hh:mm:ss"), "04/03/2026 05:06:07");
  EXPECT_EQ(CommonUtils::GetTimeString(d, "YY-MM"), "2026-03");
  EXPECT_EQ(CommonUtils::GetTimeStringFromSeconds(3725.9), "1:02:05");
  EXPECT_EQ(CommonUtils::GetTimeStringFromSeconds(59), "0:00:59");
  EXPECT_EQ(TimeHelper::getCurrentTimeString().size(), 14u);

  using namespace std::chrono;
  auto t2000 = sys_days(year{2000} / January / 1);
  EXPECT_DOUBLE_EQ(TimeHelper::getSeconds(t2000 + seconds(90) + milliseconds(500)), 90.5);
  EXPECT_DOUBLE_EQ(TimeHelper::getSeconds(sys_days(year{2000} / January / 2)), 86400);
}

TEST(CommonUtilsTest, RoundCutsTowardMinusInfinity) {
  EXPECT_FLOAT_EQ(CommonUtils::Round(1.239f, 2), 1.23f);
  // -1.231 scales to -123.1, whose floor is -124, hence -1.24; cutting toward zero would give
  // -1.23.
  EXPECT_FLOAT_EQ(CommonUtils::Round(-1.231f, 2), -1.24f);
  EXPECT_FLOAT_EQ(CommonUtils::Round(2.5f, 0), 2.0f);
  EXPECT_FLOAT_EQ(CommonUtils::Round(-0.5f, 0), -1.0f);
}

TEST(CommonUtilsTest, VectorsFromJson) {
  using nlohmann::json;
  EXPECT_EQ(CommonUtils::GetVector2(json::parse("[1.5, -2, 9]")), Vec2(1.5f, -2));
  EXPECT_EQ(CommonUtils::GetVector2(json::parse("[1.5]")), Vec2());
  EXPECT_EQ(CommonUtils::GetVector2(json()), Vec2());
  EXPECT_EQ(CommonUtils::GetVector2(json::parse("{\"x\":1}")), Vec2());
  // Unlike Round, this cuts toward zero, so -2.7 becomes -2, and 1e20 is held at the largest int
  // instead of overflowing.
  EXPECT_EQ(CommonUtils::GetVector2Int(json::parse("[1.9, -2.7]")), (Vec2i{1, -2}));
  EXPECT_EQ(CommonUtils::GetVector2Int(json::parse("[1e20, 0]")), (Vec2i{2147483647, 0}));
}

TEST(CommonUtilsTest, RandomNamesAre32HexDigitsAndDistinct) {
  std::set<std::string> names;
  for (int i = 0; i < 200; ++i) {
    std::string n = CommonUtils::GetRandomName();
    ASSERT_EQ(n.size(), 32u);
    ASSERT_EQ(n.find_first_not_of("0123456789abcdef"), std::string::npos) << n;
    names.insert(n);
  }
  EXPECT_EQ(names.size(), 200u);
}

}  // namespace
}  // namespace umb
