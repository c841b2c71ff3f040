/*
 * Shows a long list with a small pool of row objects that are rebound as the content scrolls.
 * UpdateRows does the work: it sizes the content for the full count, derives the visible index
 * window from the scroll position, and reuses or creates rows to fill it. The setters raise
 * _rebind and call it, and LateUpdate calls it each frame to follow scrolling. The flag stays
 * raised when UpdateRows returns early, so the rebinding happens on a later pass.
 */
#include "platform/ui/list_view.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace umb {

ScrollRect* ListView::scrollRect() const { return GetComponent<ScrollRect>(); }

RectTransform* ListView::content() const {
  ScrollRect* s = scrollRect();
  return s ? s->content : nullptr;
}

void ListView::SetItemCount(int count) {
  _count = std::max(0, count);
  _rebind = true;
  UpdateRows();
}

void ListView::RefreshItems() {
  _rebind = true;
  UpdateRows();
}

int ListView::IndexOfRow(GameObject* row) const {
  for (const Row& r : _rows)
    if (r.object == row) return r.index;
  return -1;
}

GameObject* ListView::RowForIndex(int index) const {
  for (const Row& r : _rows)
    if (r.index == index) return r.object;
  return nullptr;
}

void ListView::ScrollToIndex(int index) {
  RectTransform* c = content();
  ScrollRect* s = scrollRect();
  if (!c || !s) return;
  float viewH = s->viewBounds().h;
  float total = padding * 2 + _count * itemHeight + std::max(0, _count - 1) * spacing;
  // With the default sizes, index 10 starts at 8 + 10 * 88 = 888. The clamp below keeps the last
  // rows from scrolling past the content's end.
  float y = padding + std::clamp(index, 0, std::max(0, _count - 1)) * (itemHeight + spacing);
  c->anchoredPosition.y = std::clamp(y, 0.0f, std::max(0.0f, total - viewH));
  s->StopMovement();
  UpdateRows();
}

void ListView::UpdateRows() {
  RectTransform* c = content();
  ScrollRect* s = scrollRect();
  if (!c || !s || !createItem) return;
  float step = itemHeight + spacing;
  c->anchorMin = {0, 1};
  c->anchorMax = {1, 1};
  c->pivot = {0.5f, 1};
  c->sizeDelta.x = 0;
  c->sizeDelta.y = padding * 2 + _count * itemHeight + std::max(0, _count - 1) * spacing;

  // The content's top edge sits `scrolled` units above the view's top.
  float scrolled = c->anchoredPosition.y;
  float viewH = s->viewBounds().h;
  // One spare row is kept on each side. With the default sizes, scrolled 200 and viewH 400, the
  // floors give 2 and 6, so rows 1 to 7 are shown. A count of 0 makes last -1 and frees the whole
  // pool.
  int first = std::max(0, static_cast<int>(std::floor((scrolled - padding) / step)) - 1);
  int last = std::min(_count - 1, static_cast<int>(std::floor((scrolled + viewH - padding) / step)) + 1);

  // Free rows that left the window; keep rows that still show their index.
  for (Row& r : _rows)
    if (r.index < first || r.index > last) r.index = -1;
  for (int i = first; i <= last; ++i) {
    Row* row = nullptr;
    bool fresh = false;
    for (Row& r : _rows)
      if (r.index == i) row = &r;
    if (!row) {
      for (Row& r : _rows)
        if (r.index < 0) { row = &r; break; }
      if (!row) {
        GameObject* made = createItem(c);
        if (!made) return;
        if (made->transform()->parent() != c->transform()) made->transform()->SetParent(c->transform(), false);
        if (!made->GetComponent<RectTransform>()) made->AddComponent<RectTransform>();
        _rows.push_back({made, -1});
        // Taken again from the vector, since push_back may move the rows.
        row = &_rows.back();
      }
      row->index = i;
      fresh = true;
    }
    RectTransform* rt = row->object->GetComponent<RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    // The row is stretched across the content, so the negative width delta leaves padding on both
    // sides.
    rt->sizeDelta = {-padding * 2, itemHeight};
    rt->anchoredPosition = {0, -(padding + i * step)};
    if (!row->object->activeSelf()) row->object->SetActive(true);
    if ((fresh || _rebind) && bindItem) bindItem(row->object, i);
  }
  // Hidden after the fill, so a row freed and reused in the same pass is not switched off and on.
  for (Row& r : _rows)
    if (r.index < 0 && r.object->activeSelf()) r.object->SetActive(false);
  _rebind = false;
}

void ListView::LateUpdate() { UpdateRows(); }

}  // namespace umb
