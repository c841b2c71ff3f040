/*
 * Checks where the linear, grid and content-fitting components place and size UI children. Each
 * test builds a small tree under the fixture's canvas, sets component fields, runs
 * EventSystem::LayoutAll and compares the outcome in canvas units. A test that then changes fields
 * or adds children runs LayoutAll again before it measures.
 */
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/linear_layout_group.h"
#include "platform/ui/ui_layout.h"
#include "ui_test_fixture.h"

namespace umb {
namespace {

// Top-left corner of a child relative to its parent's top-left corner (y down), and its size.
ScreenRect Placed(RectTransform* parent, RectTransform* child) {
  UiRect p = parent->CanvasBounds(), c = child->CanvasBounds();
  // Canvas bounds have y up, so the distance down from the parent's top is its yMax minus the
  // child's. A parent top at 200 and a child top at 170 give 30.
  return {c.x - p.x, p.yMax() - c.yMax(), c.w, c.h};
}

void ExpectPlaced(RectTransform* parent, RectTransform* child, ScreenRect want) {
  ScreenRect got = Placed(parent, child);
  EXPECT_NEAR(got.x, want.x, 0.01) << child->name();
  EXPECT_NEAR(got.y, want.y, 0.01) << child->name();
  EXPECT_NEAR(got.w, want.w, 0.01) << child->name();
  EXPECT_NEAR(got.h, want.h, 0.01) << child->name();
}

TEST_F(UiTest, VerticalGroupStacksWithPaddingSpacingAndAlignment) {
  RectTransform* list = Rect(root(), "List", {0, 0}, {300, 400});
  auto* g = list->gameObject()->AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom: 300 - 10 - 20 leaves an inner width of 270, and the
  // first child starts 30 down.
  g->padding = {10, 20, 30, 40};
  g->spacing = 5;
  g->childAlignment = TextAnchor::UpperCenter;
  RectTransform* a = Rect(list->transform(), "A", {}, {100, 50});
  RectTransform* b = Rect(list->transform(), "B", {}, {200, 60});
  RectTransform* hidden = Rect(list->transform(), "Hidden", {}, {100, 500});
  // An inactive child takes neither room nor spacing. C is expected at 30 + 50 + 5 + 60 + 5 = 150;
  // counting this child would push it 505 further down.
  hidden->gameObject()->SetActive(false);
  RectTransform* c = Rect(list->transform(), "C", {}, {50, 70});
  EventSystem::LayoutAll();
  // Inner width 270 starting at x 10; children centred in it, sizes kept.
  ExpectPlaced(list, a, {10 + 85, 30, 100, 50});
  ExpectPlaced(list, b, {10 + 35, 85, 200, 60});
  ExpectPlaced(list, c, {10 + 110, 150, 50, 70});

  // Controlling width stretches every child across; a lower-aligned stack sits on the bottom padding.
  g->childControlWidth = true;
  g->childForceExpandWidth = true;
  g->childAlignment = TextAnchor::LowerLeft;
  EventSystem::LayoutAll();
  // The stack is 190 high with its two gaps, so its top lands at 170. C lies 50 + 5 + 60 + 5 = 120
  // below that.
  float top = 400 - 40 - (50 + 60 + 70 + 10);
  ExpectPlaced(list, a, {10, top, 270, 50});
  ExpectPlaced(list, c, {10, top + 120, 270, 70});
}

TEST_F(UiTest, HorizontalGroupSharesSpaceByFlexibleWeights) {
  RectTransform* row = Rect(root(), "Row", {0, 0}, {500, 80});
  auto* g = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  g->spacing = 10;
  g->childControlWidth = g->childControlHeight = true;
  RectTransform* fixed = Rect(row->transform(), "Fixed", {}, {0, 0});
  auto* le = fixed->gameObject()->AddComponent<LayoutElement>();
  le->preferredWidth = 100;
  le->preferredHeight = 30;
  RectTransform* one = Rect(row->transform(), "One", {}, {0, 0});
  one->gameObject()->AddComponent<LayoutElement>()->flexibleWidth = 1;
  RectTransform* three = Rect(row->transform(), "Three", {}, {0, 0});
  three->gameObject()->AddComponent<LayoutElement>()->flexibleWidth = 3;
  EventSystem::LayoutAll();
  // 500 - 100 - 2 * 10 = 380 of room: a quarter and three quarters.
  ExpectPlaced(row, fixed, {0, 0, 100, 30});
  // One and Three set no preferred height, so the controlled height is 0 and not the row's 80.
  // Three starts at 110 + 95 + 10 = 215 and ends exactly at 500.
  ExpectPlaced(row, one, {110, 0, 95, 0});
  ExpectPlaced(row, three, {215, 0, 285, 0});
}

TEST_F(UiTest, GridFillsRowsAndFitterSizesTheContent) {
  RectTransform* grid = Rect(root(), "Grid", {0, 0}, {400, 10});
  grid->pivot = {0.5f, 1};
  auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 20};
  g->padding = {5, 5, 5, 5};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 3;
  auto* fit = grid->gameObject()->AddComponent<ContentSizeFitter>();
  fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  std::vector<RectTransform*> cells;
  // Seven cells in three columns need three rows, the last holding one cell. Their 1 x 1 size is
  // replaced by cellSize.
  for (int i = 0; i < 7; ++i) cells.push_back(Rect(grid->transform(), "Cell" + std::to_string(i), {}, {1, 1}));
  EventSystem::LayoutAll();
  EXPECT_NEAR(grid->rect().h, 5 + 3 * 50 + 2 * 20 + 5, 0.01);  // three rows
  ExpectPlaced(grid, cells[0], {5, 5, 100, 50});
  ExpectPlaced(grid, cells[2], {225, 5, 100, 50});
  ExpectPlaced(grid, cells[4], {115, 75, 100, 50});
  ExpectPlaced(grid, cells[6], {5, 145, 100, 50});
}

TEST_F(UiTest, FitterGrowsANestedListAsItemsAreAdded) {
  RectTransform* content = Rect(root(), "Content", {0, 0}, {300, 0});
  auto* g = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  g->spacing = 4;
  content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 3; ++i) Rect(content->transform(), "Item", {}, {300, 40});
  EventSystem::LayoutAll();
  EXPECT_NEAR(content->rect().h, 3 * 40 + 2 * 4, 0.01);
  Rect(content->transform(), "Item", {}, {300, 40});
  // The height is 128 from the first pass; this one has to measure the children afresh to reach
  // 172, one item and one gap more.
  EventSystem::LayoutAll();
  EXPECT_NEAR(content->rect().h, 4 * 40 + 3 * 4, 0.01);
}

}  // namespace
}  // namespace umb
