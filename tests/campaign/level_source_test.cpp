// The level source compiler: what a broken file reports, and what a good one turns into.
#include <gtest/gtest.h>

#include <string>

#include "level/level_document.h"
#include "tools/levelc/level_compiler.h"
#include "tools/levelc/level_source.h"

namespace umb {
namespace {

// Parsing and compiling sit in one call, so a LevelSourceError thrown by either stage reaches the
// caller the same way. The 7 is the level number that the grid test reads back from the compiled
// JSON.
OrderedJson CompileText(const std::string& text) { return LevelCompiler::Compile(LevelSource::Parse(text), 7); }

struct BadSource {
  const char* name;
  const char* text;
  // Counted from 1 in the source text; 0 is expected where the error names no line, as with a
  // missing intent.
  int line;
  // Only a fragment of the error text, looked up with find, so the wording around it may change
  // freely.
  const char* message;
};

// Each mistake names the line it is on, so a broken level stops the build at file:line.
TEST(LevelSource, MistakesNameTheirLine) {
  const BadSource cases[] = {
      {"no intent", "grid:\nS.G\nend\n", 0, "no intent"},
      {"no grid", "intent: x\n", 0, "no grid"},
      {"unknown setting", "intent: x\nspeed: 3\ngrid:\nS.G\nend\n", 2, "unknown setting"},
      {"bad number", "intent: x\ncamera: big\ngrid:\nS.G\nend\n", 2, "not a number"},
      {"unclosed grid", "intent: x\ngrid:\nS.G\n", 3, "missing \"end\""},
      {"unknown cell", "intent: x\ngrid:\nS.?G\nend\n", 3, "unknown character"},
      {"undefined letter", "intent: x\ngrid:\nS.aG\nend\n", 3, "no legend line"},
      {"unused letter", "intent: x\ngrid:\nS.G\nend\na: spinner\n", 5, "not in the grid"},
      {"two starts", "intent: x\ngrid:\nS..\nS.G\nend\n", 3, "exactly one start"},
      {"no goal", "intent: x\ngrid:\nS..\nend\n", 3, "needs a goal"},
      {"built-in letter", "intent: x\ngrid:\nS.G\nend\nb: spinner\n", 5, "built-in grid character"},
      {"unknown kind", "intent: x\ngrid:\nSaG\nend\na: dragon\n", 5, "unknown kind"},
      {"foreign property", "intent: x\ngrid:\nSaG\nend\na: spinner radius=2\n", 5, "has no property"},
      {"motion without path", "intent: x\ngrid:\nSaG\nend\na: platform speed=2\n", 5, "needs a path"},
      {"speed list length", "intent: x\ngrid:\nSaG\nend\na: platform path=0,0;2,0 speed=1;2;3\n", 5, "one per path"},
      {"start outside path", "intent: x\ngrid:\nSaG\nend\na: platform path=0,0;2,0 start=2\n", 5, "outside the path"},
      {"zone without trigger", "intent: x\ngrid:\nSaG\nend\na: platform path=0,0;2,0 zone=0,0,1,1\n", 5, "only with trigger=zone"},
      {"sensor arms a block", "intent: x\ngrid:\nSnwG\nend\nn: sensor arms=w\nw: waypoint points=1,0\n", 5,
       "not a waypoint with sensor=1"},
      {"waits of a plain mover", "intent: x\ngrid:\nSwG\nend\nw: waypoint points=1,0 wait=1;2\n", 5, "wait:"},
      {"bad route", "intent: x\nroute: 3\ngrid:\nS.G\nend\n", 2, "not X,Y"},
      {"pan of one point", "intent: x\npan: 1,1\ngrid:\nS.G\nend\n", 2, "pan: expected"},
      {"view too close", "intent: x\ncamera: 2.5\ngrid:\nS.G\nend\n", 2, "ahead is in view"},
      {"lag eats the view", "intent: x\nsmooth: 0.3\ngrid:\nS.G\nend\n", 2, "ahead is in view"},
      {"offset to one side", "intent: x\noffset: 2 0\ngrid:\nS.G\nend\n", 0, "ahead is in view"},
  };
  // Failures inside the loop are recorded without leaving it, so one wrong case doesn't hide the
  // ones after it; the case name in each message tells them apart.
  for (const auto& c : cases) {
    try {
      CompileText(c.text);
      // Reached only when nothing was thrown. Without it, a mistake the compiler accepts would
      // pass unnoticed.
      ADD_FAILURE() << c.name << ": compiled";
    } catch (const LevelSourceError& e) {
      EXPECT_EQ(e.line, c.line) << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(LevelSource, GridBecomesTheMapObjectWithRowZeroAtTheBottom) {
  OrderedJson j = CompileText(
      "intent: the test\n"
      "camera: 4\n"
      "kill: bottom left\n"
      "gravity: 1.5\n"
      "route: 2,1\n"
      "grid:\n"
      "#####\n"
      "#S.KG\n"
      "##D##\n"
      "end\n");
  EXPECT_EQ(j["number"], 7);
  EXPECT_EQ(j["setting"]["camera"], 4.0f);
  // The two named sides set the first and last of the four flags, and the two between stay false.
  EXPECT_EQ(j["setting"]["kill"], OrderedJson::array({true, false, false, true}));
  EXPECT_EQ(j["setting"]["gravity"], 1.5f);
  MapDocument doc;
  std::string error;
  // The compiled map goes back through the document reader, so the checks below see tiles as they
  // are loaded, not the JSON layout. A failed read ends the test here with the reader's own
  // message.
  ASSERT_TRUE(ReadMapDocument(j["map"], LevelLimits{}, doc, &error)) << error;
  // Rows count up from the last grid line: the start sits on row 1, the door in row 0.
  std::map<int, Vec2i> at;
  // Keeps one tile per type, the last one read. That is enough here because S, K, D and G each
  // occur once in the grid.
  for (const auto& o : doc.objects) at[o.type] = o.tile;
  EXPECT_EQ(at[static_cast<int>(ObjectType::Start)], (Vec2i{1, 1}));
  // In "#S.KG" the K is the fourth character, so its column, counted from 0, is 3.
  EXPECT_EQ(at[static_cast<int>(ObjectType::Key)], (Vec2i{3, 1}));
  EXPECT_EQ(at[static_cast<int>(ObjectType::Door)], (Vec2i{2, 0}));
  EXPECT_EQ(at[static_cast<int>(ObjectType::Goal)], (Vec2i{4, 1}));
  ASSERT_EQ(doc.tilemaps.size(), 1u);
  // Three grid lines give rows 0 to 2, so y1 is the top row itself and not the row count.
  EXPECT_EQ(doc.tilemaps[0].y1, 2);
}

TEST(LevelSource, LegendCarriesMotionAndSensorsFindTheirBlocks) {
  OrderedJson j = CompileText(
      "intent: x\n"
      "grid:\n"
      "S.a.n.w.w.G\n"
      "end\n"
      "a: platform path=0,0;3,0 speed=2;4 wait=0.5 loop=once trigger=zone zone=-1,0,2,1\n"
      "n: sensor arms=w area=3,2\n"
      "w: waypoint sensor=1 points=0,2 speed=1\n");
  MapDocument doc;
  ASSERT_TRUE(ReadMapDocument(j["map"], LevelLimits{}, doc));
  // Points into doc.objects, so doc must stay unchanged while it is used.
  const ObjectEntry* platform = nullptr;
  for (const auto& o : doc.objects)
    if (o.type == static_cast<int>(ObjectType::Moving0)) platform = &o;
  // Checks every pointer on the way to the path before the lines below dereference them.
  ASSERT_TRUE(platform && platform->move && platform->move->path);
  const auto& path = *platform->move->path;
  ASSERT_EQ(path.size(), 2u);
  // The legend gives positions and speeds in cells, and the document holds them multiplied by
  // kCellSize: 3,0 becomes 3 * kCellSize, and speed=2;4 gives one speed to each path point.
  EXPECT_FLOAT_EQ(path[1].Position.x, 3 * kCellSize);
  EXPECT_FLOAT_EQ(path[0].Speed, 2 * kCellSize);
  EXPECT_FLOAT_EQ(path[1].Speed, 4 * kCellSize);
  // The words loop=once and trigger=zone are stored as the integers 2 and 3.
  EXPECT_EQ(platform->move->loop, 2);
  EXPECT_EQ(platform->move->trigger, 3);
  // The sensor lists both waypoint blocks lettered w, by their place among the extras.
  const OrderedJson& extras = j["extras"];
  // One sensor and two waypoints; the platform is found among the map objects instead. Read from
  // left to right, n takes index 0 and the two w blocks 1 and 2, which is why arms=w becomes [1,
  // 2].
  ASSERT_EQ(extras.size(), 3u);
  EXPECT_EQ(extras[0]["kind"], "sensor");
  EXPECT_EQ(extras[0]["arms"], OrderedJson::array({1, 2}));
}

}  // namespace
}  // namespace umb
