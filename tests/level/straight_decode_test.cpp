// Decoding straight into the typed form, with the digest over the map's text as stored, must decide exactly as
// the full parser with the canonical rewrite does: on the texts the game writes and on every way a text can
// differ from them.
#include <gtest/gtest.h>

#include <string>

#include "platform/json/canonical_json.h"
#include "level/encode_utils.h"
#include "level/flat_json.h"
#include "level/level_digest.h"
#include "level/level_document_codec.h"
#include "sample_level.h"

namespace umb {
namespace {

struct Outcome {
  bool ok = false;
  std::string error;
  std::string doc;  // the typed document written canonically
};

Outcome Straight(const std::string& stored) {
  Outcome o;
  MapDocument doc;
  o.ok = LevelDocumentCodec::DecodeDocument(stored, {}, doc, &o.error);
  if (o.ok) o.doc = CanonicalJson::Write(MapDocumentToJson(doc));
  return o;
}

// The checker as it was: the full parse, the map written again for the digest, the read of the tree.
Outcome FullParse(const std::string& stored) {
  Outcome o;
  OrderedJson dt;
  MapDocument doc;
  o.ok = LevelDocumentCodec::Decode(stored, {}, dt, &o.error) && ReadMapDocument(dt, {}, doc, &o.error);
  if (o.ok) o.doc = CanonicalJson::Write(MapDocumentToJson(doc));
  return o;
}

// What a run was recorded against as it was: the full decode and the digest of the map written again.
std::string FullDigest(const std::string& stored) {
  OrderedJson dt;
  return LevelDocumentCodec::Decode(stored, {}, dt) ? LevelDigest::Compute(CanonicalJson::Write(dt)) : std::string();
}

std::string Wrap(const std::string& dt, const std::string& k) {
  return EncodeUtils::CompressionString("{\"dt\":" + dt + ",\"v\":1,\"k\":\"" + k + "\"}");
}

// The digest the old checker wants: over the text the parser would write again.
std::string CanonicalDigest(const std::string& dt) {
  OrderedJson j = OrderedJson::parse(dt, nullptr, false);
  return j.is_discarded() ? std::string(32, '0') : LevelDigest::Compute(CanonicalJson::Write(j));
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  auto at = s.find(from);
  EXPECT_NE(at, std::string::npos) << "the sample has no " << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

TEST(StraightDecode, AgreesWithTheFullParserAndTheRewrite) {
  const std::string base = CanonicalJson::Write(MapDocumentToJson(test::SampleLevel()));
  ASSERT_NE(base.find("\"delay\":0.100000001490116"), std::string::npos);
  struct Case {
    const char* what;
    std::string dt;
    bool readStraight;  // a canonical text: the digest is taken over it as it stands
  };
  const Case cases[] = {
      {"as the game writes it", base, true},
      {"members in another order", "{\"bg\":2," + Replace(base, "\"bg\":2,", "").substr(1), true},
      {"an unknown member", Replace(base, "\"bg\":2", "\"bg\":2,\"note\":\"x_1\""), true},
      {"a value out of bounds", Replace(base, "\"bg\":2", "\"bg\":9999999999"), true},
      {"a space after a comma", Replace(base, ",\"bg\"", ", \"bg\""), false},
      {"a number written longer", Replace(base, "\"bg\":2", "\"bg\":2.0"), false},
      {"a number with an exponent", Replace(base, "\"bg\":2", "\"bg\":2E0"), false},
      {"minus zero", Replace(base, "\"bg\":2", "\"bg\":-0"), false},
      {"a tiny number", Replace(base, "\"bg\":2", "\"bg\":0.00001"), false},
      {"sixteen digits", Replace(base, "\"bg\":2", "\"bg\":1234567890123456"), false},
      {"an escaped character", Replace(base, "\"bg\":2", "\"bg\":2,\"n\":\"a\\u005fb\""), false},
      {"a repeated key", Replace(base, "\"bg\":2", "\"bg\":2,\"bg\":3"), false},
      {"a character past ASCII", Replace(base, "\"bg\":2", "\"bg\":2,\"n\":\"\xc3\xa9\""), false},
      {"a broken UTF-8 byte", Replace(base, "\"bg\":2", "\"bg\":2,\"n\":\"\xc3\""), false},
      {"nesting past the limit", Replace(base, "\"bg\":2", "\"bg\":2,\"n\":[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]"), false},
      {"not JSON at all", Replace(base, "\"bg\":2", "\"bg\":"), false},
  };
  for (const Case& c : cases) {
    FlatJson flat;
    EXPECT_EQ(flat.Parse("{\"dt\":" + c.dt + "}", 16, 64), c.readStraight) << c.what;
    // Signed over the rewrite (what the old checker accepts) and over the text as it stands.
    for (const std::string& k : {CanonicalDigest(c.dt), LevelDigest::Compute(c.dt), std::string(32, 'f')}) {
      std::string stored = Wrap(c.dt, k);
      Outcome straight = Straight(stored), full = FullParse(stored);
      EXPECT_EQ(straight.ok, full.ok) << c.what << " (" << full.error << ")";
      EXPECT_EQ(straight.error, full.error) << c.what;
      EXPECT_EQ(straight.doc, full.doc) << c.what;
      EXPECT_EQ(LevelDocumentCodec::MapDigest(stored, {}), FullDigest(stored)) << c.what;
    }
  }
  // The game's own texts are read straight and accepted.
  EXPECT_TRUE(Straight(LevelDocumentCodec::Encode(MapDocumentToJson(test::SampleLevel()))).ok);
}

// The wrapper around the map may differ in ways the map's digest does not cover.
TEST(StraightDecode, WrapperVariationsDecideAlike) {
  const std::string dt = CanonicalJson::Write(MapDocumentToJson(test::SampleLevel()));
  const std::string k = LevelDigest::Compute(dt);
  const std::string texts[] = {
      "{\"k\":\"" + k + "\",\"dt\":" + dt + "}",                          // members swapped, no version
      "{\"dt\":" + dt + ",\"v\":1,\"k\":\"" + k + "\",\"extra\":[1]}",   // one more member
      "{\"dt\":" + dt + ",\"v\":1,\"k\":\"" + k + "\"} ",                 // trailing space
      "{\"dt\":" + dt + ",\"v\":1,\"k\":5}",                             // digest not a string
      "{\"dt\":[],\"v\":1,\"k\":\"" + k + "\"}",                          // map not an object
      "[" + dt + "]",                                                     // no wrapper object
  };
  for (const std::string& text : texts) {
    std::string stored = EncodeUtils::CompressionString(text);
    Outcome straight = Straight(stored), full = FullParse(stored);
    EXPECT_EQ(straight.ok, full.ok) << text.substr(0, 40);
    EXPECT_EQ(straight.error, full.error) << text.substr(0, 40);
    EXPECT_EQ(straight.doc, full.doc);
    EXPECT_EQ(LevelDocumentCodec::MapDigest(stored, {}), FullDigest(stored)) << text.substr(0, 40);
  }
  EXPECT_EQ(LevelDocumentCodec::MapDigest("", {}), "");
  EXPECT_EQ(LevelDocumentCodec::MapDigest("not base64!", {}), "");
}

}  // namespace
}  // namespace umb
