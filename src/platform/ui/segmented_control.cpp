/*
 * Builds a row of labelled buttons and keeps one index selected among them. SetSegments creates
 * the child objects and routes each click to SetSelectedIndex, which stores the index and
 * recolours the row through Restyle. The colours follow from _selected alone, so a change to it
 * has to be followed by Restyle.
 */
#include "platform/ui/segmented_control.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/linear_layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"

namespace umb {

void SegmentedControl::SetSegments(const std::vector<std::string>& labels) {
  for (Button* b : _segments) Destroy(b->gameObject());
  _segments.clear();
  auto* row = GetComponent<HorizontalLayoutGroup>();
  if (!row) row = gameObject()->AddComponent<HorizontalLayoutGroup>();
  row->childControlWidth = row->childControlHeight = true;
  row->childForceExpandWidth = row->childForceExpandHeight = true;
  row->spacing = 4;
  row->padding = {4, 4, 4, 4};
  for (size_t i = 0; i < labels.size(); ++i) {
    GameObject* seg = GameObject::Create("Segment" + std::to_string(i), transform());
    seg->AddComponent<RectTransform>();
    auto* img = seg->AddComponent<Image>();
    UiStyle::MakeRounded(img, UiStyle::kPanelRaised);
    auto* button = seg->AddComponent<Button>();
    button->targetGraphic = img;
    GameObject* label = GameObject::Create("Label", seg->transform());
    label->AddComponent<RectTransform>()->Stretch();
    auto* text = label->AddComponent<Text>();
    text->text = labels[i];
    text->fontSize = fontSize;
    text->bold = true;
    text->wrap = false;
    text->SetAlignment(TextAlignH::Center, TextAlignV::Middle);
    // The listener runs long after this loop pass, so it captures its own copy of the index.
    int index = static_cast<int>(i);
    button->onClick.AddListener([this, index] { SetSelectedIndex(index); });
    _segments.push_back(button);
  }
  // An earlier choice survives a rebuild where it still fits: index 3 with two new labels becomes
  // 1, and an empty list gives 0. No event is raised here even if the index moves.
  _selected = std::clamp(_selected, 0, std::max(0, static_cast<int>(labels.size()) - 1));
  Restyle();
}

void SegmentedControl::SetSelectedIndex(int index, bool notify) {
  if (_segments.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(_segments.size()) - 1);
  bool changed = index != _selected;
  _selected = index;
  Restyle();
  // Raised last, so listeners already see the new index and colours. Choosing the current segment
  // again raises nothing.
  if (changed && notify) onValueChanged.Invoke(index);
}

void SegmentedControl::SetInteractable(bool value) {
  for (Button* b : _segments) b->interactable = value;
}

void SegmentedControl::Restyle() {
  for (size_t i = 0; i < _segments.size(); ++i) {
    bool on = static_cast<int>(i) == _selected;
    if (auto* img = _segments[i]->GetComponent<Image>()) img->color = on ? UiStyle::kAccent : UiStyle::kPanelRaised;
    if (auto* t = _segments[i]->gameObject()->GetComponentInChildren<Text>(true))
      t->color = on ? Rgba{0.02f, 0.06f, 0.10f, 1} : UiStyle::kText;
  }
}

}  // namespace umb
