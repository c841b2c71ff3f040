/*
 * Checks the way from a map document to its stored text and back. The map is written as canonical
 * JSON, an MD5 digest is taken over the key text and that JSON, both go into a wrapper with a
 * version, and the wrapper is packed. The tests look at one stage at a time: digest and keys,
 * wrapper, round trip, a changed map, empty and sparse maps. The secret keys are state shared by
 * the whole process, so a test that sets other keys has to put the default ones back.
 */
#include "level/level_document_codec.h"

#include <gtest/gtest.h>

#include "level/encode_utils.h"
#include "level/level_digest.h"
#include "level/tile_data.h"
#include "level/tile_map_text.h"
#include "platform/json/canonical_json.h"
#include "sample_level.h"

namespace umb {
namespace {

TEST(LevelDigest, IsMd5OfKeyTextFollowedByMapText) {
  EXPECT_EQ(LevelDigest::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(LevelDigest::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(LevelDigest::Compute("{}"), LevelDigest::Md5Hex(LevelDigest::KeyText() + "{}"));
  std::string keys;
  // The key text is the decimal numbers joined without a separator.
  for (auto k : LevelDigest::DefaultSecretKeys()) keys += std::to_string(k);
  EXPECT_EQ(LevelDigest::KeyText(), keys);
}

TEST(LevelDigest, KeyListSettingNeedsExactlyThirtyNumbers) {
  LevelDigest::Keys k{};
  std::string thirty;
  // Numbers from 4000000000 up do not fit a signed 32-bit integer, so they show that the keys are
  // read as unsigned.
  for (int i = 0; i < 30; ++i) thirty += (i ? "," : "") + std::to_string(4000000000u + i);
  ASSERT_TRUE(LevelDigest::ParseKeys(thirty, k));
  EXPECT_EQ(k[29], 4000000029u);
  LevelDigest::Keys untouched = k;
  // In turn: 31 numbers, 29 numbers, a part that is no number, and a last number grown to
  // 40000000290000000000, which exceeds even 64 bits.
  for (const std::string& bad :
       std::vector<std::string>{thirty + ",1", thirty.substr(0, thirty.rfind(',')), "1,2,x", thirty + "0000000000"})
    EXPECT_FALSE(LevelDigest::ParseKeys(bad, k)) << bad;
  // A refused list leaves the keys passed in as they were, without a half-read mixture.
  EXPECT_EQ(k, untouched);

  // Another key list makes another digest: documents only move between builds that share the list.
  std::string stored = LevelDocumentCodec::Encode(MapDocumentToJson(test::SampleLevel()));
  // Decode computes the digest anew with the keys set at that moment, so the same stored text
  // fails now and passes again once the default list is back.
  LevelDigest::SetSecretKeys(k);
  OrderedJson dt;
  EXPECT_FALSE(LevelDocumentCodec::Decode(stored, {}, dt));
  LevelDigest::SetSecretKeys(LevelDigest::DefaultSecretKeys());
  EXPECT_TRUE(LevelDocumentCodec::Decode(stored, {}, dt));
}

TEST(LevelDocumentCodec, WrapperCarriesMapVersionAndDigestInOrder) {
  OrderedJson map = MapDocumentToJson(test::SampleLevel());
  std::string wrapper = EncodeUtils::DecompressionString(LevelDocumentCodec::Encode(map));
  std::string mapText = CanonicalJson::Write(map);
  // The digest covers exactly the characters that stand after "dt":, so a change in member order
  // or number format would also change the digest.
  EXPECT_EQ(wrapper, R"({"dt":)" + mapText + R"(,"v":1,"k":")" + LevelDigest::Compute(mapText) + R"("})");
  // rfind with position 0 can match only at the start, which makes this a test of the prefix. The
  // tid 10002 belongs to tile [1,2]: 1 * 10000 + 2.
  EXPECT_EQ(mapText.rfind(R"({"objects":[{"type":4,"index":0,"scale":[1,-1],"rot":0,"tile":[1,2],"tid":10002,)"
                          R"("size":[1,1],"auto_rot":false,"can_move":false},)",
                          0),
            0u);
  EXPECT_NE(mapText.find(R"("sub_bg":[{"type":20,"index":1,"scale":[1.5,-1],"pos":[3.2,4.7],"rot":45.5},)"),
            std::string::npos);
  EXPECT_NE(mapText.find(R"(,"light":{"pos":[6.4,3.2]}})"), std::string::npos);
}

TEST(LevelDocumentCodec, WrittenReadAndWrittenAgainIsTheSameText) {
  std::string first = LevelDocumentCodec::Encode(MapDocumentToJson(test::SampleLevel()));
  MapDocument read;
  std::string error;
  ASSERT_TRUE(LevelDocumentCodec::DecodeDocument(first, {}, read, &error)) << error;
  EXPECT_EQ(read.objects.size(), 14u);
  ASSERT_EQ(read.tilemaps.size(), 1u);
  EXPECT_EQ(read.tilemaps[0].cells.size(), 31u + 7u);
  ASSERT_TRUE(read.light.has_value());
  // Comparing the whole text also catches a member lost or a number rounded on the way, which the
  // counts above would not show.
  EXPECT_EQ(LevelDocumentCodec::Encode(MapDocumentToJson(read)), first);
}

TEST(LevelDocumentCodec, OneChangedCharacterInTheMapFailsTheDigest) {
  std::string stored = LevelDocumentCodec::Encode(MapDocumentToJson(test::SampleLevel()));
  std::string text = EncodeUtils::DecompressionString(stored);
  // The quote in front keeps the search from stopping at "sub_bg". The digit is the sixth
  // character of the match, hence at + 5. The text stays valid JSON, so it is the digest that has
  // to refuse it.
  auto at = text.find(R"("bg":2)");
  ASSERT_NE(at, std::string::npos);
  text[at + 5] = '3';
  OrderedJson dt;
  std::string error;
  EXPECT_FALSE(LevelDocumentCodec::Decode(EncodeUtils::CompressionString(text), {}, dt, &error));
  EXPECT_EQ(error, "level digest does not match");
  EXPECT_TRUE(dt.is_null()) << "nothing handed out";
}

TEST(LevelDocumentCodec, EmptyLevelWritesEmptyTrimmedBoundsAndNoData) {
  MapDocument empty;
  // An upper bound one below the lower one means no cells: -1 - 0 + 1 = 0 columns. That is why no
  // source of tiles has to be given.
  empty.tilemaps.push_back({0, -1, 0, -1, TileMapText::Encode(0, -1, 0, -1, nullptr), {}});
  std::string mapText = CanonicalJson::Write(MapDocumentToJson(empty));
  // A level without a light has no light member at all, not a null one.
  EXPECT_EQ(mapText, R"({"objects":[],"tilemaps":[{"x0":0,"x1":-1,"y0":0,"y1":-1,"data":""}],"bg":0,"sub_bg":[]})");
  MapDocument read;
  ASSERT_TRUE(LevelDocumentCodec::DecodeDocument(LevelDocumentCodec::Encode(MapDocumentToJson(empty)), {}, read));
  ASSERT_EQ(read.tilemaps.size(), 1u);
  EXPECT_TRUE(read.tilemaps[0].cells.empty());
  EXPECT_FALSE(read.light.has_value());
}

TEST(LevelDocumentCodec, AbsentMembersReadAsZeroFalseOrEmpty) {
  // The sparse JSON is encoded directly. A detour through MapDocumentToJson would write out
  // members that have to stay absent here.
  OrderedJson dt = OrderedJson::parse(R"({"objects":[{"type":10,"move":{"path":[{}]}}],"light":{}})");
  MapDocument doc;
  ASSERT_TRUE(LevelDocumentCodec::DecodeDocument(LevelDocumentCodec::Encode(dt), {}, doc));
  ASSERT_EQ(doc.objects.size(), 1u);
  const ObjectEntry& e = doc.objects[0];
  EXPECT_EQ(e.scale, (Vec2{0, 0}));
  EXPECT_FALSE(e.canMove);
  ASSERT_TRUE(e.move && e.move->path);
  // index, delay and trigger_info stay unset, so a reader can tell them from a written zero. Plain
  // members such as scale or a path entry's speed read as zero.
  EXPECT_FALSE(e.move->index.has_value());
  EXPECT_FALSE(e.move->delay.has_value());
  EXPECT_FALSE(e.move->triggerInfo.has_value());
  EXPECT_EQ((*e.move->path)[0], (MovePathEntry{{0, 0, 0}, 0, 0}));
  // An empty light object still means that there is a light, at the origin; without the member the
  // light stays unset.
  EXPECT_EQ(doc.light, (Vec2{0, 0}));
  EXPECT_TRUE(doc.tilemaps.empty());
}

}  // namespace
}  // namespace umb
