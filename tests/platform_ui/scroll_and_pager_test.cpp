#include "platform/engine/time.h"
#include "platform/ui/button.h"
#include "platform/ui/page_view.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "ui_test_fixture.h"

namespace umb {
namespace {

class PagerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Image* view = Box(root(), "Pager", {0, 0}, {800, 400});
    view->color = {1, 1, 1, 0};
    view->gameObject()->AddComponent<RectMask>();
    pager = view->gameObject()->AddComponent<PageView>();
    pager->content = Rect(view->transform(), "Content", {}, {0, 0});
    for (int i = 0; i < 3; ++i) pager->AddPage(Rect(root(), "Page" + std::to_string(i), {}, {1, 1})->gameObject());
    pager->onStartChangePage.AddListener([this](int p) { starts.push_back(p); });
    pager->onPageChanged.AddListener([this](int p) { changes.push_back(p); });
    Frame();
  }
  /// Drags slowly (well below flick speed) by dx canvas units and lets the snap finish.
  void SlowDrag(float dx) {
    Drag(Screen({0, 0}), Screen({dx, 0}), 60, 10);
    Frame(40);
  }
  PageView* pager = nullptr;
  std::vector<int> starts, changes;
};

TEST_F(PagerTest, ReleaseSnapsToTheNearestPage) {
  ASSERT_EQ(pager->pageCount(), 3);
  SlowDrag(-300);  // 0.375 of a page: back to page 0
  EXPECT_EQ(pager->currentPage(), 0);
  EXPECT_NEAR(pager->scrollPosition(), 0, 1e-4);
  EXPECT_TRUE(changes.empty());

  SlowDrag(-500);  // 0.625 of a page: on to page 1
  EXPECT_EQ(pager->currentPage(), 1);
  EXPECT_NEAR(pager->scrollPosition(), 1, 1e-4);
  EXPECT_EQ(starts, std::vector<int>{1});
  EXPECT_EQ(changes, std::vector<int>{1});
  // Page 1 is centred in the view.
  UiRect page = pager->content->transform()->GetChild(1)->gameObject()->GetComponent<RectTransform>()->CanvasBounds();
  EXPECT_NEAR(page.center().x, 0, 0.01);

  SlowDrag(-2000);  // far past the last page: the last page, not beyond
  EXPECT_EQ(pager->currentPage(), 2);
  EXPECT_NEAR(pager->scrollPosition(), 2, 1e-4);
}

TEST_F(PagerTest, QuickFlickTurnsOnePageAndGoToPageEasesThere) {
  Drag(Screen({0, 0}), Screen({150, 0}), 3);  // short and fast to the right: nothing before page 0
  Frame(40);
  EXPECT_EQ(pager->currentPage(), 0);
  Drag(Screen({0, 0}), Screen({-150, 0}), 3);
  Frame(40);
  EXPECT_EQ(pager->currentPage(), 1);

  pager->GoToPage(2);
  Frame(5);
  float mid = pager->scrollPosition();
  EXPECT_GT(mid, 1.2f);  // ease-out: well past half-way early on
  EXPECT_LT(mid, 2.0f);
  Frame(30);
  EXPECT_FLOAT_EQ(pager->scrollPosition(), 2);
  EXPECT_EQ(changes, (std::vector<int>{1, 2}));
}

TEST_F(PagerTest, SnapRunsWhileTheGameIsPaused) {
  Time::setTimeScale(0);
  pager->GoToPage(1);
  Frame(30);
  Time::setTimeScale(1);
  EXPECT_FLOAT_EQ(pager->scrollPosition(), 1);
}

class ScrollTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Image* view = Box(root(), "View", {0, 0}, {300, 300});
    view->gameObject()->AddComponent<RectMask>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = Rect(view->transform(), "Content", {}, {0, 1000});
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    scroll->content = content;
    Frame();
  }
  float y() const { return scroll->content->anchoredPosition.y; }
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, ClampedEdgesStopTheContent) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Drag(Screen({0, -100}), Screen({0, 100}), 10, 5);  // drag up 200
  EXPECT_NEAR(y(), 200, 0.01);
  Drag(Screen({0, -140}), Screen({0, 140}), 2, 0);  // fling up hard: glides but stops at the end
  Frame(120);
  EXPECT_NEAR(y(), 700, 0.01);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);  // bottom shown
  Drag(Screen({0, 140}), Screen({0, -140}), 10, 0);
  Drag(Screen({0, 140}), Screen({0, -140}), 10, 0);
  Drag(Screen({0, 140}), Screen({0, -140}), 10, 0);
  Frame(60);
  EXPECT_NEAR(y(), 0, 0.01);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);
}

TEST_F(ScrollTest, ElasticEdgesStretchThenSpringBack) {
  Drag(Screen({0, 100}), Screen({0, -100}), 10, 5);  // pull down past the top by 200
  float stretched = y();
  EXPECT_LT(stretched, 0);
  EXPECT_GT(stretched, -200);  // less than the finger moved
  Frame(60);
  EXPECT_NEAR(y(), 0, 0.5);
}

TEST_F(ScrollTest, InertiaCarriesTheContentAfterAFling) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Drag(Screen({0, -50}), Screen({0, 50}), 4, 0);
  float atRelease = y();
  Frame(10);
  float first = y() - atRelease;
  EXPECT_GT(first, 20);  // keeps moving without the finger
  float mid = y();
  Frame(10);
  EXPECT_LT(y() - mid, first);  // and slows down
  Frame(300);
  EXPECT_EQ(scroll->velocity.y, 0);
  EXPECT_LE(y(), 700 + 1e-3);
}

TEST_F(ScrollTest, DraggingAcrossAButtonScrollsInsteadOfClicking) {
  Image* row = Box(scroll->content->transform(), "Row", {0, -100}, {280, 80});
  row->GetComponent<RectTransform>()->anchorMin = row->GetComponent<RectTransform>()->anchorMax = {0.5f, 1};
  auto* b = row->gameObject()->AddComponent<Button>();
  Frame();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  UiRect r = b->GetComponent<RectTransform>()->CanvasBounds();
  Vec2 at = Screen(r.center());
  Drag(at, at + Vec2{0, -60}, 6, 2);  // finger up the screen: content follows up
  EXPECT_EQ(clicks, 0);
  scroll->StopMovement();
  EXPECT_NEAR(y(), 60, 0.5);
  r = b->GetComponent<RectTransform>()->CanvasBounds();
  Tap(Screen(r.center()));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace umb
