/*
 * Measures a row or column of children, then places them inside a given rectangle. CalcSizes sums
 * the children along the layout direction and takes the largest across it, then adds padding.
 * Arrange measures again through the same ChildSizes, works out a size and a slot for each child
 * along the line, and passes the result to UiLayout::PlaceChild. Both must count spacing and
 * padding alike, or a group given its preferred size would not fit its children.
 */
#include "platform/ui/linear_layout_group.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"

namespace umb {

namespace {
float Axis(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
float PadStart(const Padding& p, int axis) { return axis == 0 ? p.left : p.top; }
float PadTotal(const Padding& p, int axis) { return axis == 0 ? p.left + p.right : p.top + p.bottom; }
}  // namespace

LayoutSizes LinearLayoutGroup::ChildSizes(RectTransform* child, int axis) const {
  LayoutSizes s;
  if (Controls(axis)) s = UiLayout::SizesOf(child, axis);
  else s.min = s.preferred = Axis(child->rect().size(), axis);
  if (Expands(axis)) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

LayoutSizes LinearLayoutGroup::CalcSizes(int axis) {
  auto children = UiLayout::LayoutChildren(rectTransform());
  int along = _vertical ? 1 : 0;
  LayoutSizes out;
  for (RectTransform* c : children) {
    LayoutSizes s = ChildSizes(c, axis);
    if (axis == along) {
      out.min += s.min;
      out.preferred += s.preferred;
      out.flexible += s.flexible;
    } else {
      out.min = std::max(out.min, s.min);
      out.preferred = std::max(out.preferred, s.preferred);
      out.flexible = std::max(out.flexible, s.flexible);
    }
  }
  if (axis == along && children.size() > 1) {
    float gaps = spacing * static_cast<float>(children.size() - 1);
    out.min += gaps;
    out.preferred += gaps;
  }
  out.min += PadTotal(padding, axis);
  out.preferred += PadTotal(padding, axis);
  return out;
}

void LinearLayoutGroup::Arrange(const UiRect& rect) {
  auto children = UiLayout::LayoutChildren(rectTransform());
  if (children.empty()) return;
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  const int along = _vertical ? 1 : 0, across = 1 - along;
  const size_t n = children.size();
  float inner = Axis(rect.size(), along) - PadTotal(padding, along);
  float innerAcross = Axis(rect.size(), across) - PadTotal(padding, across);

  std::vector<LayoutSizes> sz(n);
  // Both totals start with the gaps, because inner has lost its padding but still contains the
  // spacing.
  float totalMin = spacing * static_cast<float>(n - 1), totalPref = totalMin, flexSum = 0;
  for (size_t i = 0; i < n; ++i) {
    sz[i] = ChildSizes(children[i], along);
    totalMin += sz[i].min;
    totalPref += sz[i].preferred;
    flexSum += sz[i].flexible;
  }
  std::vector<float> size(n), slot(n);
  float extra = std::max(0.0f, inner - totalPref);
  for (size_t i = 0; i < n; ++i) {
    if (Controls(along)) {
      if (inner >= totalPref) size[i] = sz[i].preferred + (flexSum > 0 ? extra * sz[i].flexible / flexSum : 0);
      else {
        // Too little room shrinks children evenly from preferred toward minimum: with inner 150,
        // totalMin 100 and totalPref 200, t is 0.5 and each child lands halfway. Equal totals
        // would divide by zero, so t is then 1.
        float t = totalPref > totalMin ? std::clamp((inner - totalMin) / (totalPref - totalMin), 0.0f, 1.0f) : 1.0f;
        size[i] = Lerp(sz[i].min, sz[i].preferred, t);
      }
      slot[i] = size[i];
    } else {
      size[i] = sz[i].preferred;
      // An uncontrolled child keeps its size and only its slot grows. Two 50-wide children of
      // equal flexibility in 200 units without spacing get 100-wide slots, and alignment later
      // places each child within its slot.
      slot[i] = size[i] + (flexSum > 0 ? extra * sz[i].flexible / flexSum : 0);
    }
  }
  float used = spacing * static_cast<float>(n - 1);
  for (float s : slot) used += s;
  // Content longer than the room starts at the leading padding, whatever the alignment.
  float pos = PadStart(padding, along) + std::max(0.0f, inner - used) * AlignmentFraction(along);

  for (size_t i = 0; i < n; ++i) {
    RectTransform* c = children[i];
    float crossSize;
    if (Controls(across)) {
      LayoutSizes s = ChildSizes(c, across);
      // A flexible child fills the cross axis but keeps at least its minimum; others stop at their
      // preferred size.
      crossSize = s.flexible > 0 ? std::max(s.min, innerAcross) : std::clamp(innerAcross, s.min, s.preferred);
    } else {
      crossSize = Axis(c->rect().size(), across);
    }
    float crossPos = PadStart(padding, across) + (innerAcross - crossSize) * AlignmentFraction(across);
    float alongPos = pos + (slot[i] - size[i]) * AlignmentFraction(along);
    if (_vertical) UiLayout::PlaceChild(c, crossPos, alongPos, crossSize, size[i]);
    else UiLayout::PlaceChild(c, alongPos, crossPos, size[i], crossSize);
    pos += slot[i] + spacing;
  }
}

}  // namespace umb
