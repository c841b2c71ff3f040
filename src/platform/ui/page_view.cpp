/*
 * Moves a strip of equally wide pages under a drag and glides it to a whole page on release. The
 * content's anchored x is the one record of where the view is; scrollPosition and SetPosition
 * convert it to and from page units. Drag handlers move the strip, Update measures its speed and
 * advances the glide, and OnEndDrag picks the page for GoToPage. _target is the page being headed
 * for, while _reported is the last one announced, which keeps onPageChanged from repeating a page.
 */
#include "platform/ui/page_view.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_layout.h"

namespace umb {

void PageView::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

float PageView::PageWidth() const {
  if (pageSpacing > 0) return pageSpacing;
  auto* rt = GetComponent<RectTransform>();
  float w = rt ? rt->rect().w : 0;
  // Callers divide by this width, so a viewport that has no size yet counts as 1 unit wide.
  return w > 0 ? w : 1;
}

int PageView::pageCount() const { return content ? static_cast<int>(UiLayout::LayoutChildren(content).size()) : 0; }

// Content moves left as the page number rises, hence the minus sign: x = -800 with 400-wide pages
// is position 2.
float PageView::scrollPosition() const { return content ? -content->anchoredPosition.x / PageWidth() : 0; }

int PageView::currentPage() const {
  if (_snapping) return _target;
  int n = pageCount();
  if (n == 0) return 0;
  return std::clamp(static_cast<int>(std::lround(scrollPosition())), 0, n - 1);
}

void PageView::SetPosition(float pages) {
  if (content) content->anchoredPosition.x = -pages * PageWidth();
}

void PageView::LayoutPages() {
  if (!content) return;
  float pw = PageWidth();
  auto pages = UiLayout::LayoutChildren(content);
  content->anchorMin = {0, 0};
  content->anchorMax = {0, 1};
  content->pivot = {0, 0.5f};
  content->sizeDelta = {pw * static_cast<float>(pages.size()), 0};
  content->anchoredPosition.y = 0;
  // Pages start at the viewport's centre line: the first page centred means position 0.
  auto* rt = GetComponent<RectTransform>();
  float viewW = rt ? rt->rect().w : pw;
  // A NaN or infinite offset would otherwise carry over into each later frame, as the position is
  // read back from here.
  content->anchoredPosition.x = std::isfinite(content->anchoredPosition.x) ? content->anchoredPosition.x : 0;
  // Centres the first page when pages and viewport differ in width. With a 1000-wide view and
  // 800-wide pages, lead is 100 and page 0 is centred at 100 + 400 = 500.
  float lead = (viewW - pw) * 0.5f;
  float pos = scrollPosition();
  for (size_t i = 0; i < pages.size(); ++i) {
    RectTransform* p = pages[i];
    p->anchorMin = {0, 0};
    p->anchorMax = {0, 1};
    p->pivot = {0.5f, 0.5f};
    p->sizeDelta = {pw, 0};
    p->anchoredPosition = {lead + (static_cast<float>(i) + 0.5f) * pw, 0};
    if (pageScaleFalloff > 0) {
      // A falloff of 0.2 scales a page two places away to 0.6. minPageScale is the floor, so at
      // its default of 1 no shrinking shows.
      float s = std::max(minPageScale, 1 - std::fabs(static_cast<float>(i) - pos) * pageScaleFalloff);
      p->transform()->setLocalScale({s, s, 1});
    }
  }
}

void PageView::AddPage(GameObject* page) {
  if (!content || !page) return;
  page->transform()->SetParent(content->transform(), false);
  if (!page->GetComponent<RectTransform>()) page->AddComponent<RectTransform>();
  LayoutPages();
}

void PageView::RemoveAllPages(bool destroy) {
  if (!content) return;
  auto children = content->transform()->children();
  for (Transform* c : children) {
    if (destroy) Destroy(c->gameObject());
    else c->SetParent(nullptr, false);
  }
  SetPosition(0);
  _snapping = false;
  _target = _reported = 0;
}

void PageView::GoToPage(int page, bool animated) {
  int n = pageCount();
  if (n == 0) return;
  page = std::clamp(page, 0, n - 1);
  if (!animated) {
    _snapping = false;
    _target = page;
    SetPosition(static_cast<float>(page));
    LayoutPages();
    if (page != _reported) {
      _reported = page;
      onPageChanged.Invoke(page);
    }
    return;
  }
  // Compared with the announced page, not the current target: turning back to the announced page
  // in mid-glide raises no start event.
  bool changing = page != _reported;
  _target = page;
  _snapFrom = scrollPosition();
  _snapElapsed = 0;
  _snapping = true;
  // Raised after the glide state is set, so a handler may call GoToPage again without its choice
  // being overwritten.
  if (changing) onStartChangePage.Invoke(page);
}

float PageView::CanvasDeltaX(const PointerEventData& e) const {
  auto* rt = GetComponent<RectTransform>();
  Canvas* c = rt ? rt->rootCanvas() : nullptr;
  if (!c) return e.position.x;
  return rt->CanvasMatrix().Inverse().Apply(c->ScreenToCanvas(e.position)).x;
}

void PageView::OnInitializePotentialDrag(PointerEventData&) { _velocity = 0; }

void PageView::OnBeginDrag(PointerEventData& e) {
  if (!content) return;
  _dragging = true;
  _snapping = false;
  _dragStartPos = scrollPosition();
  // Measured from the press point, so the distance covered before the drag was recognised also
  // counts.
  PointerEventData press = e;
  press.position = e.pressPosition;
  _dragStartCursor = CanvasDeltaX(press);
  _lastPos = _dragStartPos;
}

void PageView::OnDrag(PointerEventData& e) {
  if (!_dragging) return;
  // Dragging 100 units left over 400-wide pages adds 0.25 to the position.
  float pos = _dragStartPos - (CanvasDeltaX(e) - _dragStartCursor) / PageWidth();
  // Past the first or last page the pages follow the finger at a third of its speed.
  float last = static_cast<float>(std::max(0, pageCount() - 1));
  if (pos < 0) pos /= 3;
  else if (pos > last) pos = last + (pos - last) / 3;
  SetPosition(pos);
}

void PageView::OnEndDrag(PointerEventData&) {
  if (!_dragging) return;
  _dragging = false;
  float pos = scrollPosition();
  int nearest = static_cast<int>(std::lround(pos));
  int start = static_cast<int>(std::lround(_dragStartPos));
  float flick = _velocity * PageWidth();
  // A flick matters only if the drag itself did not reach another page, so one gesture does not
  // gain an extra page. At 2 pages per second and 400-wide pages, flick is 800, above the default
  // 600. GoToPage clamps a step past either end.
  if (nearest == start && std::fabs(flick) > flickSpeed) nearest = start + (flick > 0 ? 1 : -1);
  GoToPage(nearest, true);
}

void PageView::Arrive() {
  // Cleared before the event, so a glide started by the handler is kept.
  _snapping = false;
  SetPosition(static_cast<float>(_target));
  if (_target != _reported) {
    _reported = _target;
    onPageChanged.Invoke(_target);
  }
}

void PageView::Update() {
  float dt = Time::unscaledDeltaTime();
  if (_dragging && dt > 0) {
    float pos = scrollPosition();
    // Smooths out uneven frames: a 16 ms frame contributes 16% of its own speed, and from 100 ms
    // on the new value replaces the old.
    _velocity = Lerp(_velocity, (pos - _lastPos) / dt, std::min(1.0f, dt * 10));
    _lastPos = pos;
  }
  if (_snapping) {
    _snapElapsed += dt;
    float t = snapDuration > 0 ? Clamp01(_snapElapsed / snapDuration) : 1;
    float eased = 1 - (1 - t) * (1 - t) * (1 - t);  // ease-out cubic
    SetPosition(Lerp(_snapFrom, static_cast<float>(_target), eased));
    if (t >= 1) Arrive();
  }
  // Runs after the move, so page scales match this frame's position.
  LayoutPages();
}

}  // namespace umb
