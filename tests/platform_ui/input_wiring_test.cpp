#include "platform/ui/button.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_install.h"
#include "ui_test_fixture.h"

namespace umb {
namespace {

// The real path: Input's touches and keys, read by the engine's EventSystem in the frame loop.
class InputWiringTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    events.reset();
    InstallInterface();  // no render system here: only the event system
    button = UiFactory::CreateButton(root(), "GO", {200, 80}, {1, 1, 1, 1});
    button->onClick.AddListener([this] { ++clicks; });
    Frame();
  }
  void TearDown() override {
    Engine::Instance().RemoveAllSystems();
    UiTest::TearDown();
  }
  /// One frame with `feed` applied to Input first, as the input system does with SDL's events.
  template <typename F> void InputFrame(F feed) {
    Input::BeginFrame();
    feed();
    Engine::Instance().Step(1.0f / 60.0f);
  }
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(InputWiringTest, TouchesClickAndInputKnowsWhatIsOverTheInterface) {
  Vec2 at = Screen({0, 0}), away = Screen({400, 250});
  InputFrame([&] { Input::PointerDown(PointerSource::TouchScreen, 7, at); });
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_TRUE(Input::IsPointerOverUi(Input::GetTouch(0).fingerId));
  EXPECT_TRUE(button->isPressed());
  InputFrame([&] { Input::PointerUp(PointerSource::TouchScreen, 7, at); });
  InputFrame([] {});
  EXPECT_EQ(clicks, 1);

  InputFrame([&] { Input::PointerDown(PointerSource::TouchScreen, 8, away); });
  EXPECT_FALSE(Input::IsPointerOverUi(Input::GetTouch(0).fingerId));
  InputFrame([&] { Input::PointerUp(PointerSource::TouchScreen, 8, away); });

  Input::MouseMoved(at);
  EXPECT_TRUE(Input::IsPointerOverUi());
  Input::MouseMoved(away);
  EXPECT_FALSE(Input::IsPointerOverUi());
}

// A full-screen video owns the screen: a press held when it comes up and touches during it click nothing below.
TEST_F(InputWiringTest, AnOverlayThatCapturesInputKeepsTouchesFromTheInterface) {
  Vec2 at = Screen({0, 0});
  InputFrame([&] { Input::PointerDown(PointerSource::TouchScreen, 7, at); });
  ASSERT_TRUE(button->isPressed());
  Input::setCapturedByOverlay(true);
  InputFrame([] {});
  EXPECT_FALSE(button->isPressed());
  InputFrame([&] { Input::PointerUp(PointerSource::TouchScreen, 7, at); });
  InputFrame([&] { Input::PointerDown(PointerSource::TouchScreen, 8, at); });
  InputFrame([&] { Input::PointerUp(PointerSource::TouchScreen, 8, at); });
  EXPECT_EQ(clicks, 0);

  Input::setCapturedByOverlay(false);
  InputFrame([&] { Input::PointerDown(PointerSource::TouchScreen, 9, at); });
  InputFrame([&] { Input::PointerUp(PointerSource::TouchScreen, 9, at); });
  InputFrame([] {});
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputWiringTest, ArrowAndEnterKeysNavigateAndClick) {
  InputFrame([] { Input::KeyDown(KeyCode::DownArrow); });
  InputFrame([] { Input::KeyUp(KeyCode::DownArrow); });
  EXPECT_EQ(EventSystem::current()->selected(), button->gameObject());
  InputFrame([] { Input::KeyDown(KeyCode::Return); });
  InputFrame([] { Input::KeyUp(KeyCode::Return); });
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace umb
