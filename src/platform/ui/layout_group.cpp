/*
 * Gives layout groups their RectTransform and turns childAlignment into fractions.
 */
#include "platform/ui/layout_group.h"

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

namespace umb {

RectTransform* LayoutGroup::rectTransform() const { return GetComponent<RectTransform>(); }

void LayoutGroup::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

float LayoutGroup::AlignmentFraction(int axis) const {
  // Relies on the enum's row-by-row order: MiddleRight is 5, giving 1 across and 0.5 down.
  int i = static_cast<int>(childAlignment);
  return axis == 0 ? (i % 3) * 0.5f : (i / 3) * 0.5f;
}

}  // namespace umb
