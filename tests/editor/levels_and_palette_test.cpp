/*
 * Covers the item palette of the editor and the player's own level list with its info window. The
 * palette tests work on an open editor, while the list tests load the list scene themselves and
 * reach the stored records through MyLevelModel. Records travel from the list into storage and
 * from there into the rows of a newly loaded scene, so many tests save, reopen the list and then
 * look up rows or records by index. Dialogs are given frames to open or close before the top one
 * is read.
 */
#include <algorithm>
#include <regex>

#include "editor/levels/editor_online.h"
#include "editor/levels/my_level_info_dialog.h"
#include "editor/tools/editor_draw_comp.h"
#include "editor/levels/my_level_item_object.h"
#include "editor/levels/my_levels_controller.h"
#include "editor_fixture.h"
#include "platform/ui/page_view.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"

namespace umb::test {
namespace {

class PaletteTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    OpenEditor();
  }
};

TEST_F(PaletteTest, TwelveItemsFillThreePagesAndOneItemIsMarked) {
  TilePageView* view = Screen_()->_pageView;
  // Twelve copies of one spike item are enough, since only the number of items decides the pages:
  // five to a page gives 5, 5 and 2.
  std::vector<TileItemData> items(12, *Manager()->Config().FindItemDataWithType(ObjectType::Spike, 0));
  view->SetItemList(items);
  Frames(1);
  ASSERT_EQ(view->_pageView->pageCount(), 3);
  std::vector<int> perPage;
  for (Transform* page : view->_pageView->content->transform()->children())
    if (!page->gameObject()->isDestroyed()) perPage.push_back(page->childCount());
  EXPECT_EQ(perPage, (std::vector<int>{5, 5, 2}));
  view->OnTouchItem(view->ActiveItems()[1]);
  // Items 1 and 7 lie on the first and second page, so this shows that a new choice also clears a
  // mark on another page.
  view->OnTouchItem(view->ActiveItems()[7]);
  int marked = 0;
  for (TileItemObject* i : view->ActiveItems()) marked += i->IsSelected();
  EXPECT_EQ(marked, 1);
  EXPECT_TRUE(view->ActiveItems()[7]->IsSelected());
}

TEST_F(PaletteTest, TheChosenOrientationIsDrawn) {
  ChooseItem(4, ObjectType::Spike);
  TileItemObject* item = Controller()->_drawComp->CurrentItem();
  // Two flips cancel each other out, so the placed object is later judged by its rotation and its
  // vertical flip alone.
  item->DoFlipX();
  item->DoFlipX();
  EXPECT_FALSE(item->IsFlippedX());
  item->DoRotate(false);
  EXPECT_EQ(item->GetRotation(), 90);
  // From 90 the two opposite turns go to 0 and then wrap to 270 instead of reaching -90.
  item->DoRotate(true);
  item->DoRotate(true);
  EXPECT_EQ(item->GetRotation(), 270);
  item->DoFlipY();
  // A tap on the screen draws with the chosen item, so this takes the orientation all the way from
  // the palette to the placed object. A vertical flip ends up there as a negative Scale.y.
  TapAt(CellOnScreen({0, 0}));
  ASSERT_EQ(Manager()->Objects().size(), 1u);
  EXPECT_EQ(Manager()->Objects()[0]->Rotation, 270);
  EXPECT_LT(Manager()->Objects()[0]->Scale.y, 0);
  EXPECT_EQ(TileItemObject::CaptionOf(ObjectType::Wall0), "") << "kinds without a name have no caption";
  EXPECT_EQ(TileItemObject::CaptionOf(ObjectType::SpikeTrap), "SPIKE TRAP");
}

class MyLevelsTest : public EditorFixture {
 protected:
  // Each call loads the scene anew, so callers must go on with the returned controller and drop
  // pointers from an earlier call. EXPECT_TRUE is used because a fatal ASSERT cannot stand in a
  // function that returns a value.
  MyLevelsController* OpenList() {
    EXPECT_TRUE(Scenes::LoadImmediate(std::string(GameConfig::SCENE_EDIT_LEVEL_LIST)));
    if (!AudioManager::Instance()) AudioManager::CreateDefault();
    Frames(2);
    return FindObjectOfType<MyLevelsController>();
  }
  // Rows() may hold rows that are switched off, so only the visible ones are returned, in list
  // order.
  static std::vector<MyLevelItemObject*> ActiveRows(MyLevelsController* list) {
    std::vector<MyLevelItemObject*> rows;
    for (MyLevelItemObject* r : list->Rows())
      if (r->gameObject()->activeSelf()) rows.push_back(r);
    return rows;
  }
  // Presses YES or NO on the confirm dialog on top, with 30 frames before and after for it to open
  // and close. A failed ASSERT leaves only this helper, and the calling test carries on.
  static void AnswerTop(bool yes) {
    Frames(30);
    auto* d = dynamic_cast<ConfirmDialog*>(DialogManager::Instance()->Top());
    ASSERT_NE(d, nullptr);
    yes ? d->OnButtonYesTouched() : d->OnButtonNoTouched();
    Frames(30);
  }
};

TEST_F(MyLevelsTest, CreatingShowsAnUntitledUnverifiedRowWithAFreshKey) {
  MyLevelsController* list = OpenList();
  EXPECT_TRUE(Find("EmptyLevels")) << "a fresh profile shows the empty-list note";
  Tap(Find("CreateButton"));
  auto rows = ActiveRows(list);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->_levelName->text, "Untitled");
  std::string today = MyLevelModel::DateText(MyLevelModel::ToTicks(LocalDateTime::Now()));
  EXPECT_EQ(rows[0]->_timeText->text, "Created: " + today + "     Updated: " + today);
  EXPECT_FALSE(rows[0]->_verifyObject->activeSelf());
  // The pattern has to match the whole key: 32 lower-case hexadecimal digits followed by 17 to 19
  // decimal digits.
  EXPECT_TRUE(std::regex_match(list->_levels[0].DataKey, std::regex("[0-9a-f]{32}[0-9]{17,19}")))
      << list->_levels[0].DataKey;
  EXPECT_FALSE(Find("EmptyLevels"));

  // The list is kept: a new screen reads it back.
  list = OpenList();
  EXPECT_EQ(list->_levels.size(), 1u);
}

TEST_F(MyLevelsTest, DeletingTheMiddleLevelLeavesRowsThatOpenTheRightRecords) {
  MyLevelsController* list = OpenList();
  for (const char* name : {"one", "two", "three"}) {
    MyLevelModel m = MyLevelModel::CreateNew();
    m.Name = name;
    list->_levels.push_back(m);
  }
  // The records were put into the controller's list directly, so they are saved and the scene is
  // loaded again to build the rows from storage.
  list->SaveLevels();
  list = OpenList();
  list->OnClickViewLevelAtIndex(1);
  Frames(30);
  auto* info = dynamic_cast<MyLevelInfoDialog*>(DialogManager::Instance()->Top());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetData()->Name, "two");
  EXPECT_EQ(info->_onlineIdText->text, "ID: N/A");
  info->OnButtonDeleteTouched();
  AnswerTop(true);
  auto rows = ActiveRows(list);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1]->_levelName->text, "three");
  // Index 1 was "two" before the deletion. The same index must now lead to "three", which fails if
  // a row keeps the position it had before.
  list->OnClickViewLevelAtIndex(1);
  Frames(30);
  info = dynamic_cast<MyLevelInfoDialog*>(DialogManager::Instance()->Top());
  EXPECT_EQ(info->GetData()->Name, "three");
  EXPECT_EQ(MyLevelModel::LoadList().size(), 2u);
}

// The hub's lists of everyone's levels and SHARE in the info window are the online part's: the editor alone (the
// unconnected base) offers neither, and says so in the debug log.
TEST_F(MyLevelsTest, TheHubsOnlineListsAndShareComeOnlyWithTheOnlinePart) {
  // One stored record is needed so that index 0 can be opened in both rounds.
  MyLevelModel::SaveList({MyLevelModel::CreateNew()});
  EditorOnline alone;
  // The order matters: the second round installs the fixture's online part again, so the local
  // base object is no longer installed when it goes out of scope at the end of the test.
  for (bool connected : {false, true}) {
    SCOPED_TRACE(connected ? "online part" : "editor alone");
    EditorOnline::Install(connected ? static_cast<EditorOnline*>(&online) : &alone);
    // Log lines are dropped at the start of a round, so the count below sees this round's message
    // only.
    lines.clear();
    ASSERT_TRUE(Scenes::LoadImmediate(std::string(GameConfig::SCENE_EDITOR_FUNCTIONS)));
    if (!AudioManager::Instance()) AudioManager::CreateDefault();
    Frames(2);
    EXPECT_NE(Find("MyLevelsButton"), nullptr);
    EXPECT_EQ(Find("NewLevelsButton") != nullptr, connected);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Editor hub's online lists: not connected"), connected ? 0 : 1);
    MyLevelsController* list = OpenList();
    list->OnClickViewLevelAtIndex(0);
    Frames(30);
    auto* info = dynamic_cast<MyLevelInfoDialog*>(DialogManager::Instance()->Top());
    ASSERT_NE(info, nullptr);
    // The share button exists in both cases; only whether it is active depends on the online part.
    ASSERT_TRUE(IsAlive(info->_shareBtn));
    EXPECT_EQ(info->_shareBtn->activeSelf(), connected);
  }
}

TEST_F(MyLevelsTest, RenamingSavesOnlyAChangeAndASharedLevelKeepsItsName) {
  MyLevelsController* list = OpenList();
  MyLevelModel shared = MyLevelModel::CreateNew();
  shared.Name = "mine";
  shared.OnlineLevelId = "abc123";
  // Index 0 is a fresh record that was never shared, and index 1 has an online id, which is what
  // locks its name.
  list->_levels = {MyLevelModel::CreateNew(), shared};
  list->SaveLevels();
  // The raw stored text is kept, so any rewriting of the list with different contents would be
  // noticed, not just a different name.
  std::string stored = UserDefault::GetString(UserDefault::KEY_MY_LEVELS, "", true);

  list->OnClickViewLevelAtIndex(0);
  Frames(30);
  auto* info = dynamic_cast<MyLevelInfoDialog*>(DialogManager::Instance()->Top());
  // Invoking onEndEdit by hand takes the place of typing into the field and leaving it.
  info->_levelNameField->onEndEdit.Invoke("");
  EXPECT_EQ(UserDefault::GetString(UserDefault::KEY_MY_LEVELS, "", true), stored) << "the same text saves nothing";
  info->_levelNameField->onEndEdit.Invoke("Cave");
  EXPECT_EQ(MyLevelModel::LoadList()[0].Name, "Cave");
  info->OnButtonCloseTouched();
  Frames(30);

  list->OnClickViewLevelAtIndex(1);
  Frames(30);
  info = dynamic_cast<MyLevelInfoDialog*>(DialogManager::Instance()->Top());
  EXPECT_EQ(info->_onlineIdText->text, "ID: abc123");
  EXPECT_FALSE(info->_changeNameBtn->activeSelf());
  EXPECT_FALSE(info->_levelNameField->interactable);

  // The list has two records, so index 7 is out of range: it must be logged and refused, not
  // looked up.
  list->OnClickViewLevelAtIndex(7);
  EXPECT_EQ(lines.back(), "invalid level 7");
}

TEST_F(MyLevelsTest, ADamagedListLoadsEmptyAndRecordsReadWithMissingKeys) {
  UserDefault::SetString(UserDefault::KEY_MY_LEVELS, "not a list", true);
  EXPECT_TRUE(MyLevelModel::LoadList().empty());
  // The creation time is written as a floating-point number, and 1.9e17 must still arrive as the
  // exact integer. Keys that are absent leave 0 or an empty string.
  MyLevelModel m = MyLevelModel::Parse(nlohmann::ordered_json::parse(R"({"name":"a","created":1.9e17})"));
  EXPECT_EQ(m.Name, "a");
  EXPECT_EQ(m.CreatedTime, 190000000000000000);
  EXPECT_EQ(m.UpdatedTime, 0);
  EXPECT_EQ(m.DataKey, "");
  EXPECT_EQ(MyLevelModel::ToJson(std::nullopt).dump(), "{}");
  // Ticks count from 0001-01-01.
  LocalDateTime d{2024, 2, 29, 13, 5, 9, 0};
  EXPECT_EQ(MyLevelModel::DateText(MyLevelModel::ToTicks(d)), "2024/02/29");
  EXPECT_EQ(MyLevelModel::ToTicks({1, 1, 1, 0, 0, 0, 0}), 0);
  // 719162 days lie between the two dates; times 86400 seconds and 10000000 ticks a second this
  // gives 621355968000000000.
  EXPECT_EQ(MyLevelModel::ToTicks({1970, 1, 1, 0, 0, 0, 0}), 621355968000000000);
}

TEST_F(MyLevelsTest, SavingInTheEditorAdvancesTheUpdateTime) {
  MyLevelsController* list = OpenList();
  Tap(Find("CreateButton"));
  // A copy is taken because opening the editor replaces the list scene, and the old times are
  // needed for the comparison afterwards.
  MyLevelModel created = list->_levels[0];
  // The level is opened under the record's key, which is how the save finds the record whose
  // update time it has to advance.
  OpenEditor(created.DataKey);
  Place(ObjectType::Spike, {0, 0});
  Manager()->Save();
  MyLevelModel saved = MyLevelModel::LoadList()[0];
  EXPECT_EQ(saved.CreatedTime, created.CreatedTime);
  EXPECT_GT(saved.UpdatedTime, created.UpdatedTime);
}

TEST_F(MyLevelsTest, EditOpensTheEditorOnTheRecordsKey) {
  MyLevelsController* list = OpenList();
  Tap(Find("CreateButton"));
  // The key is copied before EDIT is pressed, so the check does not depend on the list still being
  // there.
  std::string key = list->_levels[0].DataKey;
  list->OnClickViewLevelAtIndex(0);
  Frames(30);
  Tap(Find("EditButton"));
  EXPECT_EQ(UserDefault::GetCurrentEditLevelId(), key);
  EXPECT_EQ(GlobalDataManager::Instance().PlayType, LevelPlayType::Editor);
  EXPECT_EQ(UserDefault::getCurrentLevel(), -100);
}

}  // namespace
}  // namespace umb::test
