#include "editor_fixture.h"

namespace umb::test {
namespace {

class TouchTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    OpenEditor();
    TouchManager* tm = TouchManager::Instance();
    auto log = [this](const char* name) {
      return [this, name](GameObject* o, Vec3) { events.push_back(std::string(name) + (o ? "(obj)" : "")); };
    };
    tm->_startTouchEvent.AddListener(log("start"));
    tm->_clickEvent.AddListener(log("click"));
    tm->_startHoldEvent.AddListener(log("hold"));
    tm->_endHoldEvent.AddListener(log("endhold"));
    tm->_endEvent.AddListener(log("end"));
    tm->_moveEvent.AddListener([this](GameObject* o, Vec3, Vec3) {
      if (events.empty() || events.back().rfind("move", 0) != 0) events.push_back(o ? "move(obj)" : "move");
    });
  }
  std::vector<std::string> events;
};

// The order of a touch's events for each gesture, through the real input path.
TEST_F(TouchTest, GesturesRaiseTheirEventsInOrder) {
  Vec2 p = CellOnScreen({2, 2});
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> actions;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"tap", {{0, "down " + At(p)}, {20, "up"}}, {"start", "click", "end"}},
      {"hold still", {{0, "down " + At(p)}, {70, "up"}}, {"start", "hold", "endhold", "end"}},
      {"hold then drag", {{0, "down " + At(p)}, {70, "move " + At(p + Vec2{80, 0})}, {74, "up"}},
       {"start", "hold", "move", "endhold", "end"}},
      {"quick drag", {{0, "down " + At(p)}, {10, "move " + At(p + Vec2{80, 0})}, {80, "up"}},
       {"start", "move", "end"}},
      // A finger that stays within 0.1 world units of its start is still a tap.
      {"tiny wobble", {{0, "down " + At(p)}, {5, "move " + At(p + Vec2{4, 3})}, {10, "up"}}, {"start", "click", "end"}},
  };
  for (const Case& c : cases) {
    events.clear();
    Finger(c.actions);
    EXPECT_EQ(events, c.expected) << c.name;
  }
}

TEST_F(TouchTest, ObjectsArePickedOnlyWithTheSelectToolAndDragObjectsSnapOnRelease) {
  auto deco = [&] {
    const TileItemData* item = Manager()->Config().FindItemDataWithType(ObjectType::SubBackground, 0);
    Manager()->Draw({1.0f, 1.0f, 0}, *item, false, false, 0);
    Frames(1);
    return Manager()->SubBgObjects().back();
  }();
  Vec2 at = WorldOnScreen(deco->Object->transform()->position().xy());

  events.clear();
  TapAt(at);  // draw tool: nothing is picked
  EXPECT_EQ(events, (std::vector<std::string>{"start", "click", "end"}));

  ChooseTool(2);
  events.clear();
  Finger({{0, "down " + At(at)}, {6, "move " + At(at + Vec2{40, 25})}, {12, "up"}});
  EXPECT_EQ(events, (std::vector<std::string>{"start(obj)", "move(obj)", "end"}));
  Vec3 pos = deco->Object->transform()->position();
  auto centred = [](float v) { return std::fabs(std::fmod(std::fabs(v), 0.64f) - 0.32f) < 1e-3f; };
  EXPECT_TRUE(centred(pos.x) && centred(pos.y)) << pos.x << ", " << pos.y;
  EXPECT_TRUE(Manager()->Dirty);

  // With snapping off the object stays where the finger left it.
  TouchManager::Instance()->SetSnapGrid(false);
  Vec2 from = WorldOnScreen(pos.xy());
  Finger({{0, "down " + At(from)}, {6, "move " + At(from + Vec2{17, 0})}, {12, "up"}});
  EXPECT_FALSE(centred(deco->Object->transform()->position().x));
}

TEST_F(TouchTest, AReleaseOverTheInterfaceDeliversNoEnd) {
  Vec2 p = CellOnScreen({2, 2});
  // The palette panel is at the bottom: once the finger is over it, the editor hears nothing of it.
  Finger({{0, "down " + At(p)}, {5, "move 640 700"}, {8, "up"}});
  EXPECT_EQ(events, std::vector<std::string>{"start"});
  EXPECT_TRUE(TouchManager::Instance()->IsTouching());
  TapAt(p);  // the next touch starts afresh
  EXPECT_EQ(events.back(), "end");
  EXPECT_FALSE(TouchManager::Instance()->IsTouching());
}

}  // namespace
}  // namespace umb::test
