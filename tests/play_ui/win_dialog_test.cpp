/*
 * Plays the win dialog through the play fixture and checks what it shows and where its buttons
 * lead. One test reaches the dialog by really winning a level, while the others open it through
 * ShowDialog with chosen numbers. The replay tests replace the fixture's level file reader before
 * Start, so that the read behind the replay button can come back empty or be recorded. Scene
 * changes and the dialog's opening take frames, so the tests wait for a condition or a short time
 * before they look.
 */
#include "core/common_utils.h"
#include "platform/render/particle_system.h"
#include "play/ui/win_level_dialog.h"
#include "play_ui_fixture.h"

namespace umb::test {
namespace {

using WinDialog = PlayUiFixture;

// An empty dialog stack and a different dialog on top both give nullptr, so this can be polled
// from the first frame on.
WinLevelDialog* OpenWinDialog() {
  DialogManager* m = DialogManager::Instance();
  return m && m->Top() ? dynamic_cast<WinLevelDialog*>(m->Top()) : nullptr;
}

int LiveFireworks() {
  int n = 0;
  for (ParticleSystem* p : FindObjectsOfType<ParticleSystem>())
    n += p->gameObject()->name() == "Fireworks";
  return n;
}

TEST_F(WinDialog, EditorTestPlayWinShowsItsStatisticsWithEditAndNoScore) {
  UserDefault::SetCurrentEditLevelId("my_level");
  Start(LevelPlayType::Editor);
  FingerDown();
  ASSERT_TRUE(FramesUntil([] { return OpenWinDialog() != nullptr; }, 900));
  WinLevelDialog* d = OpenWinDialog();
  Seconds(0.4f);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(d->_leftText->text, "Attempt:\nTotal Time:\nLevel Time:");
  // rfind with position 0 matches only at the start, so this asks for attempt 1 on the first line.
  // The times depend on the run, so below only the two line breaks between three values are
  // counted.
  EXPECT_EQ(d->_statText->text.rfind("1\n", 0), 0u) << d->_statText->text;
  EXPECT_EQ(std::count(d->_statText->text.begin(), d->_statText->text.end(), '\n'), 2);
  EXPECT_TRUE(Shown(d->_btnEditObject));
  EXPECT_FALSE(Shown(d->_iconDiff));
  // A shared win has its fireworks after the same 0.4 seconds, so zero here means none, not "not
  // yet".
  EXPECT_EQ(LiveFireworks(), 0);

  // Menu leaves for the own-level list.
  Tap(FindAll("BtnMenu").front());
  EXPECT_TRUE(FramesUntil([] { return Scenes::ActiveName() == "EditLevelSelection"; }, 240));
}

TEST_F(WinDialog, SharedLevelWinAddsTheScoreAndDifficultyAndFiresFireworks) {
  Start(LevelPlayType::Online);
  WinLevelDialog* d = WinLevelDialog::ShowDialog(3, 125.9f, 41.2f, 870, 2.0f);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->_leftText->text, "Attempt:\nTotal Time:\nLevel Time:\nScore:");
  // The expected text uses 125 for 125.9, so seconds have to be cut off, not rounded up to 126.
  EXPECT_EQ(d->_statText->text, "3\n" + CommonUtils::GetTimeStringFromSeconds(125) + "\n" +
                                    CommonUtils::GetTimeStringFromSeconds(41) + "\n870");
  EXPECT_EQ(d->diffIndex(), 2);
  Frames(1);
  EXPECT_FALSE(Shown(d->_btnEditObject));
  EXPECT_TRUE(Shown(d->_iconDiff));
  EXPECT_EQ(LiveFireworks(), 0);  // not before the dialog has opened
  Seconds(0.4f);
  EXPECT_EQ(LiveFireworks(), 2);
}

TEST_F(WinDialog, ReplayOfASharedLevelWhoseFileIsGoneShowsTheErrorThenTheList) {
  flow.readLevelFile = [](const std::string&) { return std::string(); };
  Start(LevelPlayType::Online);
  WinLevelDialog::ShowDialog(1, 10, 10, 100, 1.2f);
  Seconds(0.4f);
  Tap(FindAll("BtnReplay").front());
  ConfirmDialog* notice = TopNotice();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->Message(), "Level error! Please try again later!");
  Tap(FindAll("BtnReplay").front());  // covered by the notice: nothing
  EXPECT_EQ(TopNotice(), notice);
  CloseNotice();
  EXPECT_TRUE(FramesUntil([] { return Scenes::ActiveName() == "OnlineLevelScene"; }, 240));
}

TEST_F(WinDialog, ReplayOfASharedLevelReadsItsFileAgainAndPlaysIt) {
  std::vector<std::string> reads;
  flow.readLevelFile = [&](const std::string& id) {
    reads.push_back(id);
    return std::string("document again");
  };
  Start(LevelPlayType::Online);
  WinLevelDialog::ShowDialog(1, 10, 10, 100, 2.0f);
  Seconds(0.4f);
  int loads = 0;
  // Added after Start, so only loads from here on count. The lambda holds a reference to a local,
  // so it has to be removed before the test ends.
  auto id = Scenes::sceneLoaded().AddListener([&](const std::string& s) { loads += s == "Level_Scene"; });
  Tap(FindAll("BtnReplay").front());
  EXPECT_EQ(reads, std::vector<std::string>{"lvl42"});
  EXPECT_TRUE(FramesUntil([&] { return loads == 1; }, 300));
  Scenes::sceneLoaded().RemoveListener(id);
  EXPECT_EQ(GlobalDataManager::Instance().CurrentLevelId, "lvl42");
  EXPECT_EQ(GlobalDataManager::Instance().CurrentLevelDiff, 2.0f);
}

}  // namespace
}  // namespace umb::test
