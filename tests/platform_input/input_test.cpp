/*
 * Pushes made-up SDL events onto the real queue, lets InputSystem poll them, and reads the result
 * through Input as the game would. The order within a test is push, Frame, then read, since
 * nothing reaches Input before the poll. Input's state is static and outlives each test, so SetUp
 * resets it, and tests that change further settings put them back.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/engine/engine.h"
#include "platform/input/input_system.h"

namespace umb {
namespace {

// Runs the input system's frame against real SDL events pushed onto the queue (dummy video driver).
class InputEvents : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void SetUp() override {
    Input::Reset();
    Input::setKeysActAsFinger(false);
    Input::setPointerOverUiQuery(nullptr);
    // Events left over from an earlier test would otherwise turn up in this test's first frame.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    system = std::make_unique<InputSystem>();
  }
  void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the position goes in through the member that belongs to the event
    // type.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  // x and y are fractions of the window from 0 to 1, as SDL reports touches, not pixels.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  // Leaves the repeat field at 0, so each keydown sent here counts as a fresh press.
  void Key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
  }
  // One call is one input frame. It polls the system directly, without stepping the engine.
  void Frame() { system->PollInput(); }
  TouchPhase Phase(int i = 0) { return Input::GetTouch(i).phase; }

  std::unique_ptr<InputSystem> system;
};

TEST_F(InputEvents, MouseGoesThroughEveryPhase) {
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Phase(), TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(10, 20));
  // With no new event, a finger that is still down turns from Began to Stationary.
  Frame();
  EXPECT_EQ(Phase(), TouchPhase::Stationary);
  Mouse(SDL_MOUSEMOTION, 15, 22);
  Frame();
  EXPECT_EQ(Phase(), TouchPhase::Moved);
  // The delta is measured from the previous position: (15, 22) less (10, 20) is (5, 2).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(5, 2));
  Mouse(SDL_MOUSEBUTTONUP, 16, 22);
  Frame();
  EXPECT_EQ(Phase(), TouchPhase::Ended);
  // The release carries its own position, so the touch ends at x 16 although the last motion said
  // 15.
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(16, 22));
  // An Ended touch is visible for one frame; after that its index is out of range.
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

// Both events arrive in one poll, yet the release has to wait for the next frame; otherwise a game
// that looks once per frame would miss the press or the lift.
TEST_F(InputEvents, TapWithinOneFrameIsSeenAsBeganThenEnded) {
  Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
  Mouse(SDL_MOUSEBUTTONUP, 5, 5);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Phase(), TouchPhase::Began);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Phase(), TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputEvents, TouchScreenFingersGetTheirOwnIdsAndScreenPixels) {
  // Fractions scale by this size: (0.5, 0.5) becomes (500, 250) and (0.1, 0.2) becomes (100, 100).
  Input::setScreenSize(1000, 500);
  Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
  Mouse(SDL_MOUSEBUTTONDOWN, 1, 1);
  Finger(SDL_FINGERDOWN, 78, 0.1f, 0.2f);
  Frame();
  ASSERT_EQ(Input::touchCount(), 3);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(500, 250));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(2).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(2).position, Vec2(100, 100));
  Finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
  // The first frame shows the finger as Ended, the second drops it and frees id 0.
  Frame();
  Frame();
  // The freed id goes to the next new finger, as on a phone.
  Finger(SDL_FINGERDOWN, 90, 0.3f, 0.3f);
  Frame();
  ASSERT_EQ(Input::touchCount(), 3);
  // The newest finger stands last in the list even though it took the lowest free id, so index and
  // fingerId are not interchangeable.
  EXPECT_EQ(Input::GetTouch(2).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Began);
  // The screen size is shared state, so later tests get 1280 by 720 back.
  Input::setScreenSize(1280, 720);
}

TEST_F(InputEvents, KeysPressAndActAsFingerOnlyWhenAsked) {
  Key(SDL_KEYDOWN, SDLK_SPACE);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_EQ(Input::touchCount(), 0);
  Key(SDL_KEYUP, SDLK_SPACE);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));

  Input::setKeysActAsFinger(true);
  Key(SDL_KEYDOWN, SDLK_RETURN);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Phase(), TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Input::screenCenter());
  Key(SDL_KEYDOWN, SDLK_SPACE);  // a second finger key keeps the one finger down
  Key(SDL_KEYUP, SDLK_RETURN);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  // Return is up but Space still holds the finger; it ends only when the last finger key is
  // released.
  EXPECT_EQ(Phase(), TouchPhase::Stationary);
  Key(SDL_KEYUP, SDLK_SPACE);
  Frame();
  EXPECT_EQ(Phase(), TouchPhase::Ended);

  // While a text field takes typing, space is a character, not a tap.
  Input::StartTextInput();
  Key(SDL_KEYDOWN, SDLK_SPACE);
  // The first frame drops the touch that just ended. The second shows that the held space has not
  // become a finger, since one would still be counted.
  Frame();
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  Input::StopTextInput();
}

// Gamepad A is the finger in play and Return in menus; its release ends what its press began.
TEST_F(InputEvents, GamepadAIsTheFingerInPlayAndReturnInMenus) {
  // No device-added event is sent first, so the button events have to work on their own.
  auto pad = [&](Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = 3;
    e.cbutton.button = button;
    SDL_PushEvent(&e);
  };
  pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
  EXPECT_EQ(Input::touchCount(), 0);
  Input::setKeysActAsFinger(true);  // play starts while A is held: the press stays a key
  pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
  EXPECT_EQ(Input::touchCount(), 0);

  // The same button now makes a touch, because the role is settled at the press and the finger
  // setting is already on.
  pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Phase(), TouchPhase::Began);
  pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Phase(), TouchPhase::Ended);

  pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B);
  Frame();
  EXPECT_TRUE(Input::backKeyPressed());
}

TEST_F(InputEvents, HeldKeysRepeatWithoutPressingAgain) {
  Key(SDL_KEYDOWN, SDLK_BACKSPACE);
  Frame();
  // Built by hand because Key cannot set the repeat flag.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_BACKSPACE;
  e.key.repeat = 1;
  SDL_PushEvent(&e);
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Backspace));
  EXPECT_TRUE(Input::GetKeyDownOrRepeat(KeyCode::Backspace));
  // The repeat lasts one frame, while GetKey stays true because no keyup was sent.
  Frame();
  EXPECT_FALSE(Input::GetKeyDownOrRepeat(KeyCode::Backspace));
  EXPECT_TRUE(Input::GetKey(KeyCode::Backspace));
}

TEST_F(InputEvents, BackComesFromEscapeAndAndroidBack) {
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  Frame();
  EXPECT_TRUE(Input::backKeyPressed());
  // Escape is still held here, so the back signal belongs to the press and not to the held key.
  Frame();
  EXPECT_FALSE(Input::backKeyPressed());
  Key(SDL_KEYDOWN, SDLK_AC_BACK);
  Frame();
  EXPECT_TRUE(Input::backKeyPressed());
}

TEST_F(InputEvents, FocusLossCancelsHeldTouches) {
  Mouse(SDL_MOUSEBUTTONDOWN, 3, 3);
  Frame();
  // A second frame takes the touch past Began, so the focus loss meets a finger that is already
  // held.
  Frame();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Phase(), TouchPhase::Canceled);
  Mouse(SDL_MOUSEBUTTONUP, 3, 3);  // the late release belongs to no touch
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputEvents, TextArrivesOnlyWhileTextInputIsOn) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The text is "h" and a two-byte UTF-8 letter, so it must come through as whole bytes.
  std::snprintf(e.text.text, sizeof e.text.text, "%s", "h\xC3\xA9");
  SDL_PushEvent(&e);
  Frame();
  EXPECT_EQ(Input::inputString(), "");
  Input::StartTextInput();
  // SDL_PushEvent copies the event, so the same one can be sent again. The first copy was consumed
  // while text input was off and does not come back.
  SDL_PushEvent(&e);
  Frame();
  EXPECT_EQ(Input::inputString(), "h\xC3\xA9");
  Frame();
  EXPECT_EQ(Input::inputString(), "");
  Input::StopTextInput();
}

TEST_F(InputEvents, PointerOverUiAsksTheInterfaceWithTheFingerPosition) {
  EXPECT_FALSE(Input::IsPointerOverUi(0));
  // Stands in for the interface by claiming everything left of x 100: the mouse at 50 is over it,
  // the finger at nine tenths of the width is not.
  Input::setPointerOverUiQuery([](Vec2 p) { return p.x < 100; });
  Mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
  Finger(SDL_FINGERDOWN, 5, 0.9f, 0.5f);
  Frame();
  EXPECT_TRUE(Input::IsPointerOverUi(0));
  EXPECT_FALSE(Input::IsPointerOverUi(1));
  EXPECT_FALSE(Input::IsPointerOverUi(7));  // no such finger
  EXPECT_TRUE(Input::IsPointerOverUi(-1));  // the mouse
}

}  // namespace
}  // namespace umb
