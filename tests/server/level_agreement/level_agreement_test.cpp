// The server checks level documents with its own small reader (it does not link the game's level module);
// these tests keep the two in agreement: the same key list and the same canonical text.
#include <gtest/gtest.h>

#include "level/level_digest.h"
#include "level/level_document_codec.h"
#include "server/level_validator.h"

namespace umb {
namespace {

TEST(LevelAgreement, SameKeyText) { EXPECT_EQ(DefaultLevelKeyText(), LevelDigest::KeyText()); }

TEST(LevelAgreement, GameDocumentsPassTheServerCheckAndBack) {
  OrderedJson map = OrderedJson::parse(
      R"({"objects":[{"type":6,"index":0,"scale":[1,-1],"rot":90,"tile":[3,4],"tid":30004,"size":[1,1],)"
      R"("auto_rot":false,"can_move":true,"move":{"loop":1,"ease":true,"index":0,"delay":0.100000001490116,)"
      R"("path":[{"spd":2.5,"dly":0,"pos":[0.64,1E-05]}],"trigger":3,"trigger_info":[1.5,2,1,1]}}],)"
      R"("tilemaps":[{"x0":0,"x1":1,"y0":0,"y1":0,"data":"_00000001"}],"bg":2,)"
      R"("sub_bg":[{"type":20,"index":1,"scale":[1,1],"pos":[123456789012345,-0.5],"rot":359.5}],"light":{"pos":[1,2]}})");
  std::string stored = LevelDocumentCodec::Encode(map);
  std::string why;
  EXPECT_TRUE(ValidateLevelText(stored, DefaultLevelKeyText(), &why)) << why;

  std::string ours = EncodeLevelText(map.dump(), DefaultLevelKeyText());
  OrderedJson dt;
  EXPECT_TRUE(LevelDocumentCodec::Decode(ours, LevelLimits{}, dt, &why)) << why;
  EXPECT_EQ(dt, map);
}

}  // namespace
}  // namespace umb
