/*
 * Checks the easing curves by value and by shape, then the lookups that lead to them. Names and
 * numbers are turned into an Ease, which EaseValue evaluates at a time from 0 to 1.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace umb {
namespace {

struct EaseCase { const char* name; float t; float expected; };

TEST(Ease, ValuesAtKnownPoints) {
  // For example, easeInOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and its mirror at 0.75 is
  // 0.875. The Back curves leave the range 0 to 1 on purpose.
  const EaseCase cases[] = {
      {"linear", 0.3f, 0.3f},
      {"easeInQuad", 0.5f, 0.25f},      {"easeOutQuad", 0.5f, 0.75f},     {"easeInOutQuad", 0.25f, 0.125f},
      {"easeInOutQuad", 0.75f, 0.875f}, {"easeInCubic", 0.5f, 0.125f},    {"easeOutCubic", 0.5f, 0.875f},
      {"easeInOutCubic", 0.25f, 0.0625f}, {"easeInSine", 0.5f, 0.2928932f}, {"easeOutSine", 0.5f, 0.7071068f},
      {"easeInOutSine", 0.5f, 0.5f},    {"easeInBack", 0.5f, -0.0876975f}, {"easeOutBack", 0.5f, 1.0876975f},
      {"easeInOutBack", 0.5f, 0.5f},    {"easeInOutBack", 0.25f, -0.0996818f}, {"easeInExpo", 0.5f, 0.03125f},
      {"easeOutBounce", 0.5f, 0.765625f}, {"easeInQuart", 0.5f, 0.0625f},  {"easeOutCirc", 0.5f, 0.8660254f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.t));
    EXPECT_NEAR(EaseValue(EaseByName(c.name), c.t), c.expected, 1e-5);
  }
}

TEST(Ease, EveryCurveRunsFromZeroToOneAndNamesRoundTrip) {
  // Running up to Count brings a newly added curve under these checks without an edit here.
  for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
    Ease e = EaseByNumber(i);
    SCOPED_TRACE(std::string(EaseName(e)));
    // A bare 2^(10t - 10) would give about 0.001 here, so exponential curves need exact ends.
    EXPECT_FLOAT_EQ(EaseValue(e, 0), 0);
    EXPECT_FLOAT_EQ(EaseValue(e, 1), 1);
    EXPECT_NEAR(EaseValue(e, 0.999f), 1, 0.05);  // no jump at the end
    EXPECT_EQ(EaseFromName(EaseName(e)), e);
  }
  EXPECT_EQ(EaseByNumber(0), Ease::Linear);
}

TEST(Ease, NamesAcceptBothSpellingsAndRejectUnknown) {
  EXPECT_EQ(EaseFromName("OutBack"), Ease::OutBack);
  EXPECT_EQ(EaseFromName("EASEINOUTQUAD"), Ease::InOutQuad);
  EXPECT_EQ(EaseFromName("Linear"), Ease::Linear);
  EXPECT_FALSE(EaseFromName("easeSideways").has_value());
  // The prefix alone names no curve. EaseFromName answers unknown names with an empty optional,
  // while EaseByName throws.
  EXPECT_FALSE(EaseFromName("ease").has_value());
  EXPECT_THROW(EaseByName("easeSideways"), std::invalid_argument);
  EXPECT_THROW(EaseByNumber(static_cast<int>(Ease::Count)), std::invalid_argument);
  EXPECT_THROW(EaseByNumber(-1), std::invalid_argument);
}

}  // namespace
}  // namespace umb
