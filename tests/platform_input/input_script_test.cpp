#include "platform/input/input_script.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"

namespace umb {
namespace {

TEST(InputScript, ParsesEveryActionAndRoundTrips) {
  auto s = InputScript::Parse(
      "# a comment line\n"
      "1 down\n"
      "3 up   # trailing comment\n"
      "4 down 10 20.5\n"
      "5 move 30 40\n"
      "7 click 1 2\n"
      "9 key space\n"
      "10 back\n"
      "11 wheel -1.5\n"
      "12 bdown 1\n"
      "13 bup 1\n"
      "14 text Crystal  Cave 2\n");
  using K = InputScript::Kind;
  ASSERT_EQ(s.ActionsAt(1).size(), 1u);
  EXPECT_EQ(s.ActionsAt(1)[0].kind, K::Down);
  EXPECT_FALSE(s.ActionsAt(1)[0].position.has_value());
  EXPECT_EQ(s.ActionsAt(4)[0].position, Vec2(10, 20.5f));
  EXPECT_EQ(s.ActionsAt(7)[0].kind, K::Down);
  EXPECT_EQ(s.ActionsAt(8)[0].kind, K::Up);
  EXPECT_EQ(s.ActionsAt(9)[0].key, KeyCode::Space);
  EXPECT_EQ(s.ActionsAt(10)[0].kind, K::KeyRelease);
  EXPECT_EQ(s.ActionsAt(10)[1].kind, K::Back);
  EXPECT_EQ(s.ActionsAt(11)[0].kind, K::Wheel);
  EXPECT_EQ(s.ActionsAt(11)[0].position, Vec2(0, -1.5f));
  EXPECT_EQ(s.ActionsAt(12)[0].kind, K::ButtonDown);
  EXPECT_EQ(s.ActionsAt(13)[0].kind, K::ButtonUp);
  EXPECT_EQ(s.ActionsAt(14)[0].kind, K::Text);
  EXPECT_EQ(s.ActionsAt(14)[0].text, "Crystal  Cave 2");  // the rest of the line, its spaces kept
  EXPECT_EQ(s.lastFrame(), 14);
  EXPECT_EQ(InputScript::Parse(s.ToText()).ToText(), s.ToText());
}

TEST(InputScript, RejectsBrokenLinesNamingTheLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"x down", "frame number"},     {"0 down", "start at 1"},     {"5", "action expected"},
      {"5 jump", "unknown action"},   {"5 down 3", "two numbers"},  {"5 click 1", "two numbers"},
      {"5 move a b", "two numbers"},  {"5 key", "key name"},        {"5 key HYPER", "unknown key"},
      {"5 up now", "unexpected"},     {"2 down nan 1", "two numbers"}, {"5 wheel", "wheel needs"},
      {"5 bdown 3", "button 1"},     {"5 text", "something to type"},
  };
  for (const auto& [text, why] : cases) {
    try {
      InputScript::Parse("1 down\n" + text + "\n");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const std::runtime_error& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find("line 2"), std::string::npos) << msg;
      EXPECT_NE(msg.find(why), std::string::npos) << text << " -> " << msg;
    }
  }
  EXPECT_THROW(InputScript::Load("/nonexistent/script.txt"), std::runtime_error);
}

// The script plays through the engine's frame loop: what frame N of the script says is what Input shows in frame N.
TEST(InputScript, DrivesInputOnItsFrameNumbers) {
  Engine& engine = Engine::Instance();
  engine.RemoveAllSystems();
  engine.ResetWorld();
  Input::Reset();
  Input::setKeysActAsFinger(false);
  auto* system = engine.AddSystem(std::make_unique<InputSystem>(false));
  InputScript script;
  script.AddDown(2);
  script.AddMove(3, {100, 50});
  script.AddUp(4);
  script.AddClick(6, {7, 8});
  script.AddKey(8, KeyCode::Return);
  script.AddBack(9);
  script.AddText(10, "Sky Run");
  system->SetScript(script);

  struct Seen { int touches; TouchPhase phase; Vec2 pos; bool keyDown, key, back; std::string text; };
  std::vector<Seen> seen;
  for (int i = 0; i < 11; ++i) {
    engine.Step(1.0f / 60);
    Seen s{Input::touchCount(), TouchPhase::Canceled, {}, Input::GetKeyDown(KeyCode::Return),
           Input::GetKey(KeyCode::Return), Input::backKeyPressed(), Input::inputString()};
    if (s.touches) { s.phase = Input::GetTouch(0).phase; s.pos = Input::GetTouch(0).position; }
    seen.push_back(s);
  }
  ASSERT_EQ(Time::frameCount(), 11);
  EXPECT_EQ(seen[0].touches, 0);
  EXPECT_EQ(seen[1].phase, TouchPhase::Began);
  EXPECT_EQ(seen[1].pos, Input::screenCenter());
  EXPECT_EQ(seen[2].phase, TouchPhase::Moved);
  EXPECT_EQ(seen[2].pos, Vec2(100, 50));
  EXPECT_EQ(seen[3].phase, TouchPhase::Ended);
  EXPECT_EQ(seen[4].touches, 0);
  EXPECT_EQ(seen[5].phase, TouchPhase::Began);
  EXPECT_EQ(seen[5].pos, Vec2(7, 8));
  EXPECT_EQ(seen[6].phase, TouchPhase::Ended);
  EXPECT_TRUE(seen[7].keyDown && seen[7].key);
  EXPECT_EQ(seen[7].touches, 0);  // keys are no finger unless the game says so
  EXPECT_TRUE(!seen[8].keyDown && !seen[8].key);
  EXPECT_TRUE(seen[8].back);
  EXPECT_FALSE(seen[9].back);
  EXPECT_EQ(seen[9].text, "Sky Run");  // typed in its frame only
  EXPECT_EQ(seen[10].text, "");
  engine.RemoveAllSystems();
}

// What is recorded from live input replays to the same touches.
TEST(InputScript, RecordingReplaysTheSameTouches) {
  Engine& engine = Engine::Instance();
  engine.RemoveAllSystems();
  engine.ResetWorld();
  Input::Reset();
  auto* live = engine.AddSystem(std::make_unique<InputSystem>(false));
  InputScript played;
  played.AddDown(2, Vec2{10, 10});
  played.AddMove(4, {20, 15});
  played.AddUp(6);
  played.AddClick(8, {5, 5});
  played.AddBack(9);
  live->SetScript(played);
  live->StartRecording();
  auto run = [&] {
    std::vector<std::string> seen;
    for (int i = 0; i < 11; ++i) {
      engine.Step(1.0f / 60);
      std::string f;
      for (const Touch& t : Input::touches())
        f += std::to_string(static_cast<int>(t.phase)) + "@" + std::to_string(int(t.position.x)) + ",";
      seen.push_back(f + (Input::backKeyPressed() ? "back" : ""));
    }
    return seen;
  };
  auto first = run();
  InputScript recorded = live->recorded();
  EXPECT_FALSE(recorded.empty());
  engine.ResetWorld();
  Input::Reset();
  live->StopRecording();
  live->SetScript(InputScript::Parse(recorded.ToText()));
  EXPECT_EQ(run(), first);
  engine.RemoveAllSystems();
}

// A chained run gives each scene load its own recording: frame 1 of a block is the first frame of its scene, a
// finger the previous block left down is lifted with the old scene, and a load of another scene starts nothing.
TEST(InputScript, SceneBlocksCountFromTheirOwnLoad) {
  InputScript script = InputScript::Parse(
      "2 down\n"
      "scene play\n"
      "1 down\n"
      "scene play\n"
      "2 down\n");
  EXPECT_EQ(script.sceneBlockCount(), 2u);
  EXPECT_EQ(InputScript::Parse(script.ToText()).ToText(), script.ToText());
  EXPECT_THROW(InputScript::Parse("scene\n"), std::runtime_error);

  Engine& engine = Engine::Instance();
  engine.RemoveAllSystems();
  engine.ResetWorld();
  Input::Reset();
  Input::setKeysActAsFinger(false);
  auto* system = engine.AddSystem(std::make_unique<InputSystem>(false));
  system->SetScript(script);
  Scenes::Register("play", [] {});
  Scenes::Register("menu", [] {});
  std::vector<std::string> seen;
  auto frame = [&] {
    engine.Step(1.0f / 60);
    seen.push_back(Input::touchCount() ? std::to_string(static_cast<int>(Input::GetTouch(0).phase)) : "-");
  };
  for (int i = 0; i < 3; ++i) frame();  // frame 2: the finger goes down and stays
  Scenes::Load("menu");                 // not the block's scene: nothing starts
  frame();
  Scenes::Load("play");  // block 1, whose frame 1 is the next frame; the finger of frame 2 goes with the old scene
  frame();
  for (int i = 0; i < 3; ++i) frame();
  Scenes::Load("play");  // block 2: block 1's finger, still down, goes too
  for (int i = 0; i < 4; ++i) frame();
  engine.RemoveAllSystems();
  const std::string B = std::to_string(static_cast<int>(TouchPhase::Began));
  const std::string S = std::to_string(static_cast<int>(TouchPhase::Stationary));
  const std::string E = std::to_string(static_cast<int>(TouchPhase::Ended));
  // Read after each frame: the lift shows as Ended after the old scene's last frame, and the new scene never
  // sees that finger.
  EXPECT_EQ(seen, (std::vector<std::string>{"-", B, S, S, E, B, S, S, E, "-", B, S})) << ::testing::PrintToString(seen);
}

}  // namespace
}  // namespace umb
