/*
 * Checks the interface animation components on a single image element while the time scale is 0,
 * so whatever moves here moves in unscaled time. Each test adds or creates a component, steps the
 * frame loop to a point inside the animation and then past its end, and compares the transform or
 * the colour. Finished one-shot animations remove their component, while looping ones stay.
 */
#include <cmath>

#include "dialog_test_env.h"
#include "platform/engine/game_object.h"
#include "platform/ui/image.h"
#include "ui/anim/rotated_icon.h"
#include "ui/anim/ui_fade_to2.h"
#include "ui/anim/ui_move_to.h"
#include "ui/anim/ui_rotate_by.h"
#include "ui/anim/ui_rotate_to.h"
#include "ui/anim/zoom_in_and_fade_anim.h"

namespace umb::test {
namespace {

/// Every interface animation runs while the game is paused; the tests keep the time scale at 0 throughout.
class InterfaceAnim : public DialogTestEnv {
 protected:
  // The base SetUp resets the world, so the element has to be made after it.
  void SetUp() override {
    DialogTestEnv::SetUp();
    Time::setTimeScale(0);
    element = GameObject::Create("Element");
    element->AddComponent<RectTransform>();
    image = element->AddComponent<Image>();
  }
  // Adding 360 first brings a small negative angle into range, so -30 reads as 330.
  float Z() const { return std::fmod(element->transform()->localEulerAngles().z + 360.0f, 360.0f); }
  GameObject* element = nullptr;
  Image* image = nullptr;
};

TEST_F(InterfaceAnim, MoveReachesItsEndCallsBackOnceAndRemovesItself) {
  auto* move = element->AddComponent<UIMoveTo>();
  int calls = 0;
  move->setCompletedCallback([&](GameObject* o) { calls += o == element; });
  move->move(0.5f, {0, 50}, {0, -50}, "easeOutBack", 0.25f);
  // The move waits 0.25 s and then takes 0.5 s, so 0.2 s is still before the start and 0.9 s in
  // all is past the end at 0.75 s.
  Seconds(0.2f);
  EXPECT_EQ(element->GetComponent<RectTransform>()->anchoredPosition.y, 50);  // still in its delay
  Seconds(0.7f);
  EXPECT_EQ(element->GetComponent<RectTransform>()->anchoredPosition.y, -50);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(element->GetComponent<UIMoveTo>(), nullptr);
}

TEST_F(InterfaceAnim, TurnsByFromZeroToFromTheCurrentAngleAndALoopKeepsGoing) {
  element->transform()->setLocalEulerAngles({0, 0, 30});
  bool done = false;
  UIRotateTo::createAction(element, 0.5f, 90, Ease::Linear, 0)->setCompletedCallback([&](GameObject*) { done = true; });
  Seconds(0.25f);
  // A turn that started from 0 would read 45 here.
  EXPECT_NEAR(Z(), 60, 2);  // halfway from 30, not from 0
  Seconds(0.35f);
  EXPECT_TRUE(done);
  EXPECT_NEAR(Z(), 90, 0.5f);

  UIRotateBy* spin = UIRotateBy::createAction(element, 0.5f, 180, Ease::Linear, 1);
  // The first round ends at 0.5 s and half of the next gives 90; a round carrying on from 180
  // would read 270.
  Seconds(0.75f);  // a second round has begun from 0
  EXPECT_NEAR(Z(), 90, 3);
  EXPECT_EQ(element->GetComponent<UIRotateBy>(), spin);
}

TEST_F(InterfaceAnim, ZoomAndFadeIsHiddenUntilPlayedThenGrowsAndFadesIn) {
  auto* zoom = element->AddComponent<ZoomInAndFadeAnim>();
  zoom->_startScale = {2, 2, 1};
  zoom->_animTime = 0.4f;
  Frames(1);
  EXPECT_EQ(image->color.a, 0);
  zoom->Play();
  Seconds(0.2f);
  EXPECT_GT(element->transform()->localScale().x, 1.2f);
  EXPECT_GT(image->color.a, 0.2f);
  EXPECT_LT(image->color.a, 0.8f);
  Seconds(0.3f);
  EXPECT_NEAR(element->transform()->localScale().x, 1, 1e-4f);
  EXPECT_EQ(image->color.a, 1);
  EXPECT_EQ(element->GetComponent<UIFadeTo2>(), nullptr);
}

TEST_F(InterfaceAnim, RotatedIconSpinsAtItsSpeedInRealTime) {
  element->AddComponent<RotatedIcon>()->rotateSpeed = 90;
  Frames(1);
  float start = Z();
  Seconds(1);
  // Adding 360 covers a wrap past the full turn: from 300 to 30 still gives 90.
  EXPECT_NEAR(std::fmod(Z() - start + 360, 360), 90, 2);
}

}  // namespace
}  // namespace umb::test
