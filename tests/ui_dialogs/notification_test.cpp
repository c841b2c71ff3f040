/*
 * Checks the toast that slides in by itself and the text with cycling dots, both of which have to
 * keep running while the time scale is 0. The toasts are opened through the game's own notice
 * calls and then looked up by type, since the tests get no handle from those calls.
 */
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/dialogs/animated_dot_text.h"
#include "ui/dialogs/notification_controller.h"
#include "ui/dialogs/ui_builder.h"
#include "ui_dialogs/dialog_test_env.h"

namespace umb {
namespace {

using Toast = test::DialogTestEnv;

TEST_F(Toast, AreaUnlockedMessageSlidesInStaysAndLeavesWithoutTouchingAPause) {
  ShowAreaUnlockedNotice();
  Ref toast = FindObjectOfType<NotificationController>();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->messageText->GetComponent<Text>()->text, "* New area is unlocked!");
  auto* rt = toast->dialog->GetComponent<RectTransform>();
  Time::setTimeScale(0);  // the player pauses while it shows
  Seconds(0.55f);
  EXPECT_NEAR(rt->anchoredPosition.y, -50, 0.01);
  EXPECT_NEAR(toast->dialog->GetComponent<CanvasGroup>()->alpha, 1, 0.01);
  Seconds(1.5f);
  EXPECT_TRUE(IsAlive(toast)) << "stays about two seconds";
  // At 2.05 s the toast was still there; this brings the total to 3.25 s, by which time it has
  // left and been destroyed.
  Seconds(1.2f);
  EXPECT_FALSE(IsAlive(toast));
  EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(Toast, SurvivesASceneChange) {
  Scenes::Register("Other", [] {});
  flow.ShowToast("* Level editor is unlocked");
  Ref toast = FindObjectOfType<NotificationController>();
  ASSERT_NE(toast, nullptr);
  Scenes::Load("Other");
  // Frames are stepped so that the requested scene change takes place before the check.
  Frames(2);
  EXPECT_TRUE(IsAlive(toast));
}

TEST_F(Toast, DotsCycleInRealTime) {
  GameObject* o = UiBuilder::CanvasRoot("C", 0);
  GameObject* label = UiBuilder::Stretched("L", o->transform());
  auto* text = label->AddComponent<Text>();
  auto* dots = label->AddComponent<AnimatedDotText>();
  dots->SetText("Uploading");
  EXPECT_EQ(text->text, "Uploading");
  Time::setTimeScale(0);
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    // One frame more than 60, so rounding in the summed frame times cannot leave a step just short
    // of its second. Five rounds make about 5.08 s, still five steps.
    Frames(61);  // a step is due once a full second has gathered
    seen.push_back(dots->dotCount());
  }
  // The count wraps to 0 after three dots, so the sixth step below shows two.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));
  Frames(61);
  EXPECT_EQ(text->text, "Uploading..");
}

}  // namespace
}  // namespace umb
