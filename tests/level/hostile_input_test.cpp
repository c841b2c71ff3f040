// Documents from outside are untrusted: every one of these must be refused, quickly and without a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "level/encode_utils.h"
#include "level/level_document_codec.h"
#include "level/level_templates.h"
#include "level/map_data_loader.h"
#include "level/play_object_builder.h"
#include "level_decode_fuzz_entry.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/tilemap/tilemap.h"
#include "sample_level.h"

namespace umb {
namespace {

// Encode adds a matching digest, so a bad value in the map is judged by the checks on the values
// and not refused earlier for its digest. The text must be valid JSON, since parse throws
// otherwise.
std::string Signed(const std::string& mapJson) { return LevelDocumentCodec::Encode(OrderedJson::parse(mapJson)); }

// Depth counts the arrays inside the objects array: Nested(2) gives {"objects":[[[]]]}.
std::string Nested(int depth) {
  std::string s = R"({"objects":[)";
  for (int i = 0; i < depth; ++i) s += "[";
  for (int i = 0; i < depth; ++i) s += "]";
  return s + "]}";
}

TEST(HostileLevel, RefusedWithoutCrash) {
  // Builds {"m0":0,"m1":0,...} with 100000 members; the first one goes without a comma.
  std::string manyMembers = "{";
  for (int i = 0; i < 100000; ++i) manyMembers += (i ? ",\"m" : "\"m") + std::to_string(i) + "\":0";
  manyMembers += "}";
  // 17 MiB of blanks make a short stored text that grows only when unpacked.
  std::string bomb = EncodeUtils::CompressionString(std::string(17u << 20, ' '));
  std::string sample = LevelDocumentCodec::Encode(MapDocumentToJson(test::SampleLevel()));

  // The cases go from the outer layer inwards: base64, gzip, JSON, the wrapper's members, then
  // signed maps with bad values. The truncated sample is cut to a multiple of four characters, for
  // example 1004 / 2 / 4 * 4 = 500, so its base64 stays well formed and the damage shows in the
  // gzip data. In the case of the tile rows the area has one column, so each underscore, an empty
  // cell, takes up a row and the tile lands in row 20001.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"not base64", "this is not a level!"},
      {"base64 but not gzip", EncodeUtils::Base64Encode("{\"dt\":{},\"v\":1,\"k\":\"\"}")},
      {"truncated", sample.substr(0, sample.size() / 2 / 4 * 4)},
      {"gzip bomb", bomb},
      {"not JSON", EncodeUtils::CompressionString("{\"dt\":")},
      {"JSON but not an object", EncodeUtils::CompressionString("[1,2,3]")},
      {"no digest", EncodeUtils::CompressionString(R"({"dt":{},"v":1})")},
      {"digest not a string", EncodeUtils::CompressionString(R"({"dt":{},"v":1,"k":5})")},
      {"deep JSON", EncodeUtils::CompressionString(R"({"dt":)" + Nested(100000) + R"(,"v":1,"k":""})")},
      {"huge object", EncodeUtils::CompressionString(R"({"dt":)" + manyMembers + R"(,"v":1,"k":""})")},
      {"huge extents", Signed(R"({"tilemaps":[{"x0":-2000000000,"x1":2000000000,"y0":0,"y1":0,"data":"00000001"}]})")},
      {"tile rows past the limit",
       Signed(R"({"tilemaps":[{"x0":0,"x1":0,"y0":19999,"y1":19999,"data":"__00000001"}]})")},
      {"tile data with no columns", Signed(R"({"tilemaps":[{"x0":1,"x1":0,"y0":0,"y1":0,"data":"00000001"}]})")},
      {"tile data not hex", Signed(R"({"tilemaps":[{"x0":0,"x1":9,"y0":0,"y1":0,"data":"0000zz01"}]})")},
      {"object cell far away", Signed(R"({"objects":[{"type":4,"tile":[1e9,0],"tid":0}]})")},
      {"overflowing number", Signed(R"({"objects":[{"type":4,"scale":[1e300,1]}]})")},
      {"path far away", Signed(R"({"objects":[{"type":10,"can_move":true,"move":{"path":[{"pos":[1e7,0]}]}}]})")},
      {"start index past the path", Signed(R"({"objects":[{"type":10,"move":{"index":1e9}}]})")},
      {"unknown cycle", Signed(R"({"objects":[{"type":10,"move":{"loop":7}}]})")},
      {"light at infinity", Signed(R"({"light":{"pos":[0,1e30]}})")},
  };
  for (const auto& [what, stored] : cases) {
    MapDocument doc;
    std::string error;
    // A refusal without an error text counts as a failure too, since a caller could not tell what
    // was wrong.
    EXPECT_FALSE(LevelDocumentCodec::DecodeDocument(stored, {}, doc, &error)) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
}

TEST(HostileLevel, ObjectCountIsBounded) {
  LevelLimits limits;
  // The bound is inclusive: three empty objects pass and a fourth is refused. Empty entries are
  // enough because members that are left out do not make an entry invalid.
  limits.maxObjects = 3;
  MapDocument doc;
  EXPECT_TRUE(LevelDocumentCodec::DecodeDocument(Signed(R"({"objects":[{},{},{}]})"), limits, doc));
  EXPECT_FALSE(LevelDocumentCodec::DecodeDocument(Signed(R"({"objects":[{},{},{},{}]})"), limits, doc));
}

// Odd documents that pass the checks must still build and run a few frames without harm.
TEST(HostileLevel, OddButValidDocumentsBuildAndRun) {
  // Where an object gives both tile and tid, they agree by x * 10000 + y, as in -5 * 10000 - 5 =
  // -50005 and 9999 * 10000 + 9999 = 99999999. With another id the entry would be dropped and its
  // odd values would never reach the builder.
  const char* docs[] = {
      R"({"tilemaps":[{"x0":-20000,"x1":-19998,"y0":-20000,"y1":-20000,"data":"00000007FFFF0000E000FFFF"}]})",
      R"({"tilemaps":[{"x0":0,"x1":1,"y0":0,"y1":0,"data":"0000000100000001"},{"x0":5,"x1":5,"y0":5,"y1":9,"data":"00000000"}]})",
      R"({"objects":[{"type":25,"tile":[0,0],"tid":0},{"type":25,"tile":[0,0],"tid":0},{"type":25,"tile":[0,0],"tid":0}]})",
      R"({"objects":[{"type":10,"scale":[0,0],"rot":2000000000,"tile":[-5,-5],"tid":-50005,"can_move":true,
          "move":{"loop":3,"index":-4096,"delay":-5,"path":[],"trigger":3,"trigger_info":[]}}]})",
      R"({"objects":[{"type":22,"scale":[-1000,1000],"tile":[9999,9999],"tid":99999999,"can_move":true,
          "move":{"path":[{"pos":[20000,-20000],"spd":-1e6,"dly":1e6}]}}]})",
      R"({"sub_bg":[{"type":20,"index":12345},{"type":4,"index":0,"pos":[1,1]}],"light":{},"bg":-7})",
      R"({"objects":"not an array","tilemaps":{},"sub_bg":5,"light":[1,2],"extra":{"a":[1,{"b":null}]}})",
  };
  // Has to come before Instantiate, which looks the level up by its template name.
  LevelTemplates::Register();
  for (const char* text : docs) {
    // Each document gets an empty world, so objects of the one before cannot affect it.
    Engine::Instance().ResetWorld();
    GameObject* level = Templates::Instantiate("Levels/World1/EditLevel");
    auto* loader = level->GetComponent<MapDataLoader>();
    loader->SetBuilder(std::make_shared<PlayObjectBuilder>());
    std::string error;
    EXPECT_TRUE(loader->LoadMap(Signed(text), &error)) << text << ": " << error;
    // The steps let the components start and update with the odd values they were given.
    for (int i = 0; i < 3; ++i) Engine::Instance().Step(1.0f / 60);
    // The results do not matter here: both calls just have to cope with odd extents and with what
    // was built.
    loader->GetLimitBounds();
    loader->CreateTileMapJson();
  }
  Engine::Instance().ResetWorld();
}

// The fuzz entry over the hostile corpus and the seeds kept for the libFuzzer target.
TEST(HostileLevel, FuzzEntryRunsCleanOverTheCorpus) {
  // The first byte selects how the rest is read: 1 stands before plain map JSON, 0 before a stored
  // text. The second input is built with a count because the literal "\0" would turn into an empty
  // string.
  std::vector<std::string> inputs = {"", std::string(1, '\0'), "\x01{\"objects\":[{\"type\":25}]}",
                                     "\x01" + Nested(100), "\x01{\"tilemaps\":[{\"x1\":-1,\"data\":\"0\"}]}"};
  std::string sample = LevelDocumentCodec::Encode(MapDocumentToJson(test::SampleLevel()));
  // This lands at index 5, behind the five inputs above, and is looked up there further down. An
  // input added to that list shifts it.
  inputs.push_back('\0' + sample);
  // Cuts of 1, 98, 195 and so on characters, so that many of them end within a base64 group of
  // four.
  for (std::size_t cut = 1; cut < sample.size(); cut += 97) inputs.push_back('\0' + sample.substr(0, cut));
  for (std::size_t flip = 0; flip < sample.size(); flip += 61) {
    std::string s = sample;
    // The replacement always differs from the old character and belongs to the base64 alphabet, so
    // the damage can get past the first check.
    s[flip] = s[flip] == 'A' ? 'B' : 'A';
    inputs.push_back('\0' + s);
  }
  // Without the variable or the folder the test runs on the inputs built above alone.
  if (const char* root = std::getenv("UMB_SOURCE_DIR")) {
    std::filesystem::path dir = std::filesystem::path(root) / "tools/fuzz/corpus";
    if (std::filesystem::exists(dir))
      for (const auto& f : std::filesystem::directory_iterator(dir)) {
        // Binary mode keeps every byte as it is, including the leading one that selects the way of
        // reading.
        std::ifstream in(f.path(), std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
  }
  int accepted = 0;
  // The entry returns 1 for an accepted input, so the sum counts them.
  for (const auto& in : inputs)
    accepted += FuzzLevelDecode(reinterpret_cast<const std::uint8_t*>(in.data()), in.size());
  EXPECT_EQ(FuzzLevelDecode(reinterpret_cast<const std::uint8_t*>(inputs[5].data()), inputs[5].size()), 1)
      << "the intact sample is accepted";
  // At least one input besides the intact sample must be accepted, which shows that the inputs do
  // not all end at a refusal.
  EXPECT_GE(accepted, 2);
}

}  // namespace
}  // namespace umb
