/*
 * Shows the current option as a caption and builds a temporary list for choosing another. Show
 * creates the list as a separate root object with its own canvas, placed from the owner's screen
 * position; choosing an item runs SetValue and then Hide, while touching the blocker runs Hide
 * alone. _list marks the open state, so the list is built anew for each opening, and _value is the
 * index shared by the caption and the highlighted row.
 */
#include "platform/ui/drop_down.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/linear_layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"

namespace umb {

void DropDown::SetOptions(std::vector<std::string> labels) {
  options = std::move(labels);
  // Keeps the old index where it still fits: 5 becomes 2 for three labels and 0 for an empty list.
  // No change event is raised.
  _value = std::clamp(_value, 0, std::max(0, static_cast<int>(options.size()) - 1));
  RefreshCaption();
}

void DropDown::SetValue(int index, bool notify) {
  if (options.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
  bool changed = index != _value;
  _value = index;
  RefreshCaption();
  if (changed && notify) onValueChanged.Invoke(index);
}

void DropDown::RefreshCaption() {
  if (captionText && IsAlive(captionText))
    captionText->text = options.empty() ? std::string() : options[static_cast<size_t>(_value)];
}

bool DropDown::isShown() const { return _list && IsAlive(_list); }
GameObject* DropDown::listRoot() const { return isShown() ? _list : nullptr; }

void DropDown::OnPointerClick(PointerEventData&) {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  isShown() ? Hide() : Show();
}

void DropDown::OnDisable() {
  // The list is not a child of this object, so disabling the control alone would leave it on
  // screen.
  Hide();
  Selectable::OnDisable();
}

void DropDown::Hide() {
  if (isShown()) Destroy(_list);
  _list = nullptr;
}

void DropDown::Show() {
  if (isShown() || options.empty()) return;
  auto* own = GetComponent<RectTransform>();
  Canvas* ownCanvas = own ? own->rootCanvas() : nullptr;
  if (!ownCanvas) return;

  _list = GameObject::Create("DropDownList");
  auto* canvas = _list->AddComponent<Canvas>();
  canvas->referenceResolution = ownCanvas->referenceResolution;
  canvas->matchWidthOrHeight = ownCanvas->matchWidthOrHeight;
  canvas->sortOrder = listSortOrder;
  // Same scale as the owner's canvas, so the list can be placed by the owner's screen rectangle.
  UiRect rootR = canvas->rootRect();
  UiRect b = own->CanvasBounds();
  // Canvas y points up, so despite its name tl is the control's bottom left corner, carried over
  // through screen pixels.
  Vec2 tl = canvas->ScreenToCanvas(ownCanvas->CanvasToScreen({b.xMin(), b.yMin()}));

  // Anything outside the list closes it.
  GameObject* blocker = GameObject::Create("Blocker", _list->transform());
  blocker->AddComponent<RectTransform>()->Stretch();
  blocker->AddComponent<Image>()->color = {0, 0, 0, 0.001f};
  blocker->AddComponent<Button>()->onClick.AddListener([this] { Hide(); });

  int n = static_cast<int>(options.size());
  int visible = std::min(n, std::max(1, maxVisibleItems));
  float pad = 4;
  float h = visible * itemHeight + pad * 2;
  // With h = 272, a 44-high control whose bottom is at -200 on a canvas ending at -360 would reach
  // -204 - 272 = -476, so top becomes -200 + 44 + 4 + 272 = 120 and the list ends 4 above the
  // control.
  float top = tl.y - 4;
  // Opens downward unless the screen's bottom is too close, then upward above the control.
  if (top - h < rootR.yMin()) top = tl.y + b.h + 4 + h;

  // Created after the blocker, so it is drawn over it and takes touches first.
  GameObject* panel = GameObject::Create("List", _list->transform());
  auto* prt = panel->AddComponent<RectTransform>();
  prt->anchorMin = prt->anchorMax = {0.5f, 0.5f};
  prt->pivot = {0, 1};
  prt->anchoredPosition = {tl.x, top};
  prt->sizeDelta = {b.w, h};
  UiStyle::MakeRounded(panel->AddComponent<Image>(), UiStyle::kPanelRaised);
  panel->AddComponent<RectMask>();
  auto* scroll = panel->AddComponent<ScrollRect>();
  scroll->movementType = ScrollRect::MovementType::Clamped;
  GameObject* border = GameObject::Create("Border", panel->transform());
  border->AddComponent<RectTransform>()->Stretch();
  auto* bi = border->AddComponent<Image>();
  bi->sprite = UiStyle::RoundedOutline();
  bi->type = Image::Type::Sliced;
  bi->color = UiStyle::kAccent;
  bi->raycastTarget = false;

  GameObject* content = GameObject::Create("Content", panel->transform());
  auto* crt = content->AddComponent<RectTransform>();
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  // With the pivot and anchors at the top edge, a larger anchoredPosition.y moves the content up
  // and reveals later rows.
  crt->pivot = {0.5f, 1};
  crt->sizeDelta = {0, n * itemHeight + pad * 2};
  auto* col = content->AddComponent<VerticalLayoutGroup>();
  col->padding = {pad, pad, pad, pad};
  col->childControlWidth = true;
  col->childForceExpandWidth = true;
  scroll->content = crt;

  for (int i = 0; i < n; ++i) {
    GameObject* item = GameObject::Create("Item" + std::to_string(i), content->transform());
    auto* irt = item->AddComponent<RectTransform>();
    irt->sizeDelta = {b.w - pad * 2, itemHeight};
    auto* img = item->AddComponent<Image>();
    UiStyle::MakeRounded(img, i == _value ? Rgba{0.20f, 0.82f, 1.0f, 0.35f} : Rgba{1, 1, 1, 0.0f});
    if (i != _value) img->color = {1, 1, 1, 0.04f};
    auto* btn = item->AddComponent<Button>();
    btn->onClick.AddListener([this, i] {
      // The list is still open while onValueChanged listeners run.
      SetValue(i);
      Hide();
    });
    GameObject* label = GameObject::Create("Label", item->transform());
    auto* lrt = label->AddComponent<RectTransform>();
    lrt->Stretch();
    lrt->sizeDelta = {-24, 0};
    auto* t = label->AddComponent<Text>();
    t->text = options[static_cast<size_t>(i)];
    t->fontSize = fontSize;
    t->wrap = false;
    t->color = i == _value ? UiStyle::kAccent : UiStyle::kText;
    t->SetAlignment(TextAlignH::Left, TextAlignV::Middle);
  }
  // Keep the chosen option in view.
  if (n > visible) {
    float range = (n - visible) * itemHeight;
    // Puts the choice near the middle: for 20 options, 6 visible and 44 high, index 10 gives (10 -
    // 3) * 44 = 308, the fourth visible row. Index 19 gives 704, clamped to the end at 616.
    float wanted = std::clamp((_value - visible / 2) * itemHeight, 0.0f, range);
    crt->anchoredPosition.y = wanted;
  }
}

}  // namespace umb
