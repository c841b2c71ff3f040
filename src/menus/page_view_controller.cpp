/*
 * Turns drags into panel movement and, once a frame, picks the item nearest the centre marker,
 * scales the row and glides the panel towards that item. The drag handlers and Update share
 * isDragging, which holds the glide back while a finger moves the panel.
 */
#include "menus/page_view_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace umb {

void PageViewController::Start() { buttonCount = static_cast<int>(buttons.size()); }

void PageViewController::OnBeginDrag(PointerEventData& e) {
  StartDrag();
  e.used = true;
}

void PageViewController::OnDrag(PointerEventData& e) {
  if (!panel) return;
  Canvas* canvas = panel->rootCanvas();
  float scale = canvas ? canvas->scaleFactor() : 1;
  // Pointer deltas are divided by the canvas scale: 30 pixels at scale 1.5 move the panel 20
  // units.
  panel->anchoredPosition.x += e.delta.x / (scale > 0 ? scale : 1);
  e.used = true;
}

void PageViewController::OnEndDrag(PointerEventData& e) {
  EndDrag();
  e.used = true;
}

void PageViewController::Update() {
  buttonCount = static_cast<int>(buttons.size());
  if (!center || !panel || buttons.empty()) return;
  float centerX = center->CanvasBounds().center().x;
  float best = 0;
  int nearest = -1;
  for (int i = 0; i < buttonCount; ++i) {
    RectTransform* item = buttons[static_cast<std::size_t>(i)];
    if (!item) continue;
    float distance = std::fabs(item->CanvasBounds().center().x - centerX);
    if (nearest < 0 || distance < best) best = distance, nearest = i;  // a tie keeps the earlier item
    // With centerScale 1.2 and scaleSpeed 0.001, an item 100 units away gets 1.1; minScale is the
    // floor.
    float s = std::max(centerScale - distance * scaleSpeed, minScale);
    item->transform()->setLocalScale({s, s, 1});
  }
  if (nearest < 0) return;
  currentPageIndex = nearest;
  if (isDragging) return;
  float target = -buttons[static_cast<std::size_t>(nearest)]->anchoredPosition.x;
  // At bounceTime 5, a 0.02 s frame covers a tenth of the remaining way; the clamp stops a long
  // frame from overshooting.
  float factor = std::clamp(Time::unscaledDeltaTime() * bounceTime, 0.0f, 1.0f);
  panel->anchoredPosition.x += (target - panel->anchoredPosition.x) * factor;
}

}  // namespace umb
