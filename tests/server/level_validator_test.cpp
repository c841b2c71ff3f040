/*
 * Checks which level texts the server's validator accepts and which it refuses with a reason. A
 * stored level is base64 over gzip over a JSON object, where "dt" is the map and "k" is the MD5 of
 * the key text followed by the map's canonical text. EncodeLevelText makes properly signed
 * documents, while Wrap builds the layers by hand so that a test can pair a map text with a digest
 * of its choice.
 */
#include <gtest/gtest.h>

#include "server/crypto_utils.h"
#include "server/level_validator.h"

namespace umb {
namespace {

const std::string kKey = DefaultLevelKeyText();
// Already in canonical form, so its digest can be taken straight from this text.
const std::string kMap = R"({"objects":[],"tilemaps":[{"x0":0,"x1":1,"y0":0,"y1":0,"data":"_00000001"}],"bg":0,"sub_bg":[]})";

// dtText goes in exactly as given, so unusual spacing and number spellings reach the validator.
std::string Wrap(const std::string& dtText, const std::string& digest) {
  return Base64Encode(Gzip("{\"dt\":" + dtText + ",\"v\":1,\"k\":\"" + digest + "\"}"));
}

TEST(LevelValidator, KeyTextIsThirtyNumbers) {
  // 30 unsigned 32-bit numbers in decimal: between 30 and 300 digits, digits only.
  EXPECT_GE(kKey.size(), 30u);
  EXPECT_LE(kKey.size(), 300u);
  EXPECT_EQ(kKey.find_first_not_of("0123456789"), std::string::npos);
}

TEST(LevelValidator, KeyListsMustHoldThirtyNumbers) {
  std::string list;
  for (int i = 0; i < 30; ++i) list += (i ? "," : "") + std::to_string(4294967295u - i);
  std::string text = "unchanged";
  EXPECT_TRUE(ParseLevelKeyList(list, &text));
  // The numbers are joined without separators: 4294967295 and 4294967294 fill the first 20
  // characters.
  EXPECT_EQ(text.substr(0, 20), "42949672954294967294");
  // In order: 31 numbers, 29, a trailing letter, an empty field, 2^32 as one above the 32-bit
  // maximum, and no text. A refused list must leave the output as it was.
  for (const std::string& bad : {list + ",1", list.substr(0, list.rfind(',')), list + "x", std::string("1,,2"),
                                 list.substr(0, list.rfind(',')) + ",4294967296", std::string("")}) {
    std::string out = "unchanged";
    EXPECT_FALSE(ParseLevelKeyList(bad, &out)) << bad;
    EXPECT_EQ(out, "unchanged");
  }
}

TEST(LevelValidator, AcceptsDocumentsOfTheGame) {
  std::string why;
  EXPECT_TRUE(ValidateLevelText(EncodeLevelText(kMap, kKey), kKey, &why)) << why;
  // The digest is over the canonical text: numbers as doubles with 15 significant digits, exponents outside
  // 1e-5..1e15, no whitespace, members in stored order. A text written differently but equal in value verifies.
  std::string canonical =
      R"({"objects":[],"tilemaps":[],"bg":0,"sub_bg":[],"a":1E-05,"b":0.100000001490116,"c":1E+15,"d":-2.5,)"
      R"("e":123456789012346,"f":0.1,"g":[1,2.5],"h":true,"i":"Wall_0"})";
  // Equal to the text above once rewritten: 123456789012345.6 becomes 123456789012346 at 15
  // digits, and 25e-1 becomes 2.5.
  std::string written =
      R"({ "objects": [], "tilemaps": [], "bg": 0.0, "sub_bg": [], "a": 0.00001, "b": 0.10000000149011612,)"
      R"( "c": 1000000000000000, "d": -2.50, "e": 123456789012345.6, "f": 1e-1, "g": [1.0, 25e-1], "h": true, "i": "Wall_0" })";
  EXPECT_TRUE(ValidateLevelText(Wrap(written, Md5Hex(kKey + canonical)), kKey, &why)) << why;
}

TEST(LevelValidator, RefusesEveryBrokenLayer) {
  std::string good = EncodeLevelText(kMap, kKey);
  // The gzip bytes without their base64, so that cases can damage the compressed layer and wrap it
  // again.
  std::string packed = *Base64Decode(good);
  std::string digest = Md5Hex(kKey + kMap);
  struct Case {
    const char* what;
    std::string text;
  };
  // Goes from the outer layer inwards. Cutting six bytes leaves the compressed data whole but
  // breaks gzip's 8-byte trailer of checksum and length. The last case is correctly signed, so
  // only the check of the map's structure can refuse it.
  const Case cases[] = {
      {"empty", ""},
      {"not base64", "###" + good.substr(3)},
      {"base64 with a line break", good.substr(0, 8) + "\n" + good.substr(8)},
      {"bad padding", good + "="},
      {"not gzip", Base64Encode("plain text, not compressed")},
      {"truncated gzip", Base64Encode(packed.substr(0, packed.size() - 6))},
      {"two gzip members", Base64Encode(packed + packed)},
      {"not JSON", Base64Encode(Gzip("{\"dt\":"))},
      {"JSON array", Base64Encode(Gzip("[1,2]"))},
      {"no dt", Base64Encode(Gzip("{\"v\":1,\"k\":\"" + digest + "\"}"))},
      {"no digest", Base64Encode(Gzip("{\"dt\":" + kMap + ",\"v\":1}"))},
      {"upper-case digest", Wrap(kMap, [&] {
         std::string d = digest;
         for (auto& c : d) c = static_cast<char>(std::toupper(c));
         return d;
       }())},
      {"one character of dt changed", Wrap(R"({"objects":[],"tilemaps":[{"x0":0,"x1":1,"y0":0,"y1":0,"data":"_00000001"}],"bg":1,"sub_bg":[]})", digest)},
      {"signed with another key", EncodeLevelText(kMap, "1234")},
      {"map without objects", EncodeLevelText(R"({"tilemaps":[],"bg":0})", kKey)},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(ValidateLevelText(c.text, kKey, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(LevelValidator, RefusesDecompressionBombs) {
  // Five MiB of one letter pack into a few kilobytes. The digest is wrong as well, so the test
  // looks for "large" in the reason to show that the size was what stopped it.
  std::string huge = "{\"dt\":{\"objects\":[],\"tilemaps\":[],\"pad\":\"" + std::string(5 * 1024 * 1024, 'a') + "\"},\"k\":\"0\"}";
  std::string why;
  EXPECT_FALSE(ValidateLevelText(Base64Encode(Gzip(huge)), kKey, &why));
  EXPECT_NE(why.find("large"), std::string::npos) << why;
}

}  // namespace
}  // namespace umb
