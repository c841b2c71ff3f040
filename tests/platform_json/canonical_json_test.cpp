/*
 * Pins down the exact text CanonicalJson writes, from single numbers up to whole documents.
 * Numbers carry at most fifteen significant digits, object keys keep their insertion order and no
 * whitespace is added, so parsing such text and writing it again changes nothing.
 */
#include "platform/json/canonical_json.h"

#include <gtest/gtest.h>

namespace umb {
namespace {

using OrderedJson = CanonicalJson::OrderedJson;

TEST(CanonicalJson, NumbersFollowTheFifteenDigitGeneralForm) {
  // Exponents appear from 1E+15 upwards and below 0.0001, with a sign and at least two digits.
  // Negative zero loses its sign.
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {static_cast<double>(0.1f), "0.100000001490116"},
      {1.5, "1.5"},
      {100, "100"},
      {-42, "-42"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E+15"},
      {-2.5e20, "-2.5E+20"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {1.0 / 3.0, "0.333333333333333"},
      {-0.0, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(CanonicalJson::FormatNumber(c.v), c.text) << c.v;
}

TEST(CanonicalJson, FloatArraysRoundThroughSevenDigits) {
  // Exact equality holds because the float is cut to seven digits and becomes the double nearest
  // to 0.1.
  EXPECT_EQ(CanonicalJson::RoundFloat7(0.1f), 0.1);
  EXPECT_EQ(CanonicalJson::FormatNumber(CanonicalJson::RoundFloat7(1.0f / 3.0f)), "0.3333333");
  EXPECT_EQ(CanonicalJson::FormatNumber(CanonicalJson::RoundFloat7(-1.28f)), "-1.28");
  // Eight digits are one too many, so 12345678 rounds to 12345680.
  EXPECT_EQ(CanonicalJson::FormatNumber(CanonicalJson::RoundFloat7(12345678.0f)), "12345680");
}

TEST(CanonicalJson, WritesInsertionOrderWithoutWhitespace) {
  OrderedJson j = OrderedJson::object();
  j["z"] = 1;
  j["a"] = OrderedJson::array({true, false, 2.25});
  j["m"] = OrderedJson::object();
  j["s"] = "Wall_0";
  j["e"] = OrderedJson::array();
  EXPECT_EQ(CanonicalJson::Write(j), R"({"z":1,"a":[true,false,2.25],"m":{},"s":"Wall_0","e":[]})");
}

TEST(CanonicalJson, RewritingParsedTextGivesTheSameText) {
  const std::string text = R"({"objects":[{"delay":0.100000001490116,"pos":[0.1,-3.2]}],"bg":3,"big":1E+15})";
  EXPECT_EQ(CanonicalJson::Write(OrderedJson::parse(text)), text);
}

}  // namespace
}  // namespace umb
