/*
 * Checks the geometry of UI rectangles, then which element the event system reports or clicks at a
 * screen point. Elements are placed in canvas units from the screen centre with y up, and Screen
 * turns such a point into the pixel the event system takes. Raycast tests read the hit object
 * directly, while button tests send presses and releases and count the onClick calls. The fixture
 * sets the screen back to 1280x720 before each test, so the sizes tried here do not carry over.
 */
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"
#include "ui_test_fixture.h"

namespace umb {
namespace {

struct ScreenCase {
  Vec2 screen;
  float match;
  ScreenRect expected;  // top-right corner element, pixels
};

TEST_F(UiTest, AnchoredRectFollowsTheScreenAtSeveralResolutions) {
  // 200x100 element pinned 20 units in from the top-right corner.
  RectTransform* rt = Rect(root(), "Corner", {-20, -20}, {200, 100});
  rt->anchorMin = rt->anchorMax = {1, 1};
  rt->pivot = {1, 1};
  RectTransform* bar = Rect(root(), "Bar", {0, 10}, {-40, 50});  // stretched across the bottom
  // With the anchors at both sides, the width of -40 is added to the parent's width, which leaves
  // 20 units free at each end. Pivot y 0 with position y 10 puts the lower edge 10 units above the
  // bottom.
  bar->anchorMin = {0, 0};
  bar->anchorMax = {1, 0};
  bar->pivot = {0.5f, 0};
  const ScreenCase cases[] = {
      {{1280, 720}, 1, {1060, 20, 200, 100}},
      {{2560, 1440}, 1, {2120, 40, 400, 200}},  // twice the pixels: everything doubles
      {{1440, 720}, 1, {1220, 20, 200, 100}},   // wider screen, height matched: same size, further right
      {{1440, 720}, 0, {1440 - 22.5f - 225, 22.5f, 225, 112.5f}},  // width matched: scaled by 1440/1280
      // Portrait, height matched: the canvas keeps at least 4:3 of its reference height (960 units) across.
      {{720, 1000}, 1, {720 - 15 - 150, 15, 150, 75}},
  };
  // In the portrait case, matching the height alone would scale by 1000 / 720, about 1.39, and
  // leave only some 518 units across. The 960 unit minimum brings the scale down to 720 / 960 =
  // 0.75, so the 20 unit margin becomes 15 pixels and the width 150.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " match " + std::to_string(c.match));
    Canvas::SetScreenSize(c.screen);
    canvas->matchWidthOrHeight = c.match;
    ScreenRect r = rt->ScreenBounds();
    EXPECT_NEAR(r.x, c.expected.x, 0.01);
    EXPECT_NEAR(r.y, c.expected.y, 0.01);
    EXPECT_NEAR(r.w, c.expected.w, 0.01);
    EXPECT_NEAR(r.h, c.expected.h, 0.01);
    float s = canvas->scaleFactor();
    ScreenRect b = bar->ScreenBounds();
    EXPECT_NEAR(b.x, 20 * s, 0.01);
    EXPECT_NEAR(b.w, c.screen.x - 40 * s, 0.01);
    // Screen bounds have y down, so y + h is the bar's lower edge.
    EXPECT_NEAR(b.y + b.h, c.screen.y - 10 * s, 0.01);
  }
}

TEST_F(UiTest, ScaleAndRotationApplyAboutThePivot) {
  RectTransform* rt = Rect(root(), "Box", {100, 0}, {100, 40});
  rt->transform()->setLocalScale({0.5f, 0.5f, 1});
  UiRect b = rt->CanvasBounds();
  // The box shrinks towards its pivot in the middle: 100 - 50 / 2 = 75.
  EXPECT_NEAR(b.x, 75, 1e-3);
  EXPECT_NEAR(b.w, 50, 1e-3);
  rt->transform()->setLocalScale({1, 1, 1});
  // The scale went back to 1 first, so a quarter turn simply swaps 100 x 40 into 40 x 100 around
  // the same centre.
  rt->transform()->setLocalEulerAngles({0, 0, 90});
  b = rt->CanvasBounds();
  EXPECT_NEAR(b.w, 40, 1e-3);
  EXPECT_NEAR(b.h, 100, 1e-3);
  EXPECT_NEAR(b.center().x, 100, 1e-3);
}

TEST_F(UiTest, TopmostElementTakesTheTouch) {
  Image* back = Box(root(), "Back", {0, 0}, {300, 300});
  Image* front = Box(root(), "Front", {100, 0}, {300, 300});
  // Back spans x -150 to 150 and Front -50 to 250, so 50 lies in both and -120 in Back alone.
  Vec2 overlap = Screen({50, 0}), backOnly = Screen({-120, 0});
  EXPECT_EQ(events->Raycast(overlap), front->gameObject());  // later sibling draws on top
  EXPECT_EQ(events->Raycast(backOnly), back->gameObject());
  EXPECT_EQ(events->RaycastAll(overlap).size(), 2u);
  EXPECT_EQ(events->Raycast(Screen({600, 300})), nullptr);

  front->transform()->SetAsFirstSibling();
  EXPECT_EQ(events->Raycast(overlap), back->gameObject());
  front->transform()->SetAsLastSibling();

  front->raycastTarget = false;
  EXPECT_EQ(events->Raycast(overlap), back->gameObject());
  front->raycastTarget = true;
  front->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(events->Raycast(overlap), back->gameObject());
  front->GetComponent<CanvasGroup>()->blocksRaycasts = true;

  // A canvas of higher sort order wins even though it was made later or earlier.
  Canvas* low = MakeCanvas("Low", -5);
  // This box covers the overlap point as well, but its canvas has a lower sort order than the
  // default canvas at 0.
  Box(low->transform(), "LowBox", {0, 0}, {600, 600});
  EXPECT_EQ(events->Raycast(overlap), front->gameObject());
  Canvas* top = MakeCanvas("Top", 5);
  Image* modal = Box(top->transform(), "Modal", {0, 0}, {600, 600});
  EXPECT_EQ(events->Raycast(overlap), modal->gameObject());
  top->gameObject()->SetActive(false);
  EXPECT_EQ(events->Raycast(overlap), front->gameObject());
}

TEST_F(UiTest, ElementScaledToNothingTakesNoTouches) {
  Image* back = Box(root(), "Back", {0, 0}, {300, 300});
  Image* dialog = Box(root(), "Dialog", {0, 0}, {300, 300});
  Box(dialog->transform(), "DialogButton", {0, 0}, {100, 50});
  dialog->transform()->setLocalScale({0, 0, 1});  // created, not shown yet
  EXPECT_EQ(events->Raycast(Screen({0, 0})), back->gameObject());
  dialog->transform()->setLocalScale({0.5f, 0.5f, 1});  // half-way through opening
  // The button sits at the same point as the dialog's centre and may be the one hit, so the check
  // only rules out Back. At half scale the dialog reaches 75 units from the centre, which leaves x
  // 100 to Back.
  EXPECT_NE(events->Raycast(Screen({0, 0})), back->gameObject());
  EXPECT_EQ(events->Raycast(Screen({100, 0})), back->gameObject());
}

TEST_F(UiTest, MaskedChildrenTakeTouchesOnlyInsideTheMask) {
  Image* view = Box(root(), "View", {0, 0}, {200, 200});
  view->gameObject()->AddComponent<RectMask>();
  // Inner spans y 50 to 250 and the view ends at 100, so 80 lies in both and 180 in Inner alone.
  Image* inner = Box(view->transform(), "Inner", {0, 150}, {100, 200});  // sticks out of the top
  EXPECT_EQ(events->Raycast(Screen({0, 80})), inner->gameObject());
  EXPECT_EQ(events->Raycast(Screen({0, 180})), nullptr);  // outside the view: clipped away
}

TEST_F(UiTest, DisabledButtonBlocksButIgnoresTouches) {
  auto* lowerImg = Box(root(), "Lower", {0, 0}, {300, 100});
  auto* lower = lowerImg->gameObject()->AddComponent<Button>();
  auto* upperImg = Box(root(), "Upper", {0, 0}, {200, 100});
  auto* upper = upperImg->gameObject()->AddComponent<Button>();
  int lowerClicks = 0, upperClicks = 0;
  lower->onClick.AddListener([&] { ++lowerClicks; });
  upper->onClick.AddListener([&] { ++upperClicks; });

  upper->interactable = false;
  Tap(Screen({0, 0}));
  EXPECT_EQ(upperClicks, 0);
  EXPECT_EQ(lowerClicks, 0);  // the disabled button still covers the one below
  EXPECT_TRUE(events->IsPointerOverUi(Screen({0, 0})));
  // The tint must have arrived at the disabled alpha by the end of these ten frames, about 0.17 s.
  Frame(10);
  EXPECT_EQ(upper->currentState(), Selectable::State::Disabled);
  EXPECT_FLOAT_EQ(upperImg->tint.a, upper->colors.disabled.a);

  Tap(Screen({130, 0}));  // only the lower one there
  EXPECT_EQ(lowerClicks, 1);

  upper->interactable = true;
  Tap(Screen({0, 0}));
  EXPECT_EQ(upperClicks, 1);

  // A non-interactable group disables every button inside it.
  upperImg->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  Tap(Screen({0, 0}));
  EXPECT_EQ(upperClicks, 1);
  // The button's own interactable flag is true again by now, so this false comes from the group.
  EXPECT_FALSE(upper->IsInteractable());
}

TEST_F(UiTest, ReleaseOutsideTheButtonOrADragAwayCancelsTheClick) {
  auto* b = Box(root(), "B", {0, 0}, {200, 100})->gameObject()->AddComponent<Button>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  // No frame runs before the counts are read, so a click has to be delivered within PointerUp
  // itself. The same pointer id is used twice: the cancelled press must leave nothing behind that
  // spoils the next one.
  events->PointerDown(1, Screen({0, 0}));
  events->PointerUp(1, Screen({400, 0}));
  EXPECT_EQ(clicks, 0);
  events->PointerDown(1, Screen({0, 0}));
  events->PointerUp(1, Screen({5, 0}));  // small slip stays a click
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace umb
