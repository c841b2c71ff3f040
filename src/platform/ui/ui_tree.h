#pragma once
#include <functional>

#include "platform/engine/transform.h"
#include "platform/ui/ui_rect.h"

namespace umb {

class Canvas;
class RectTransform;

/// One element met while walking a canvas, with everything inherited from above it.
struct UiNode {
  RectTransform* rt = nullptr;
  UiRect rect;               ///< own space
  Affine2D toCanvas;         ///< own space → canvas space
  float alpha = 1;           ///< canvas groups multiplied
  bool interactable = true;  ///< no canvas group above says otherwise
  bool blocksRaycasts = true;
  bool clipped = false;      ///< a mask above restricts it to `clip`
  UiRect clip;               ///< canvas space
};

/// Walks the active elements of a canvas depth first in drawing order (parents first, siblings in order).
/// `visit` returns false to skip the element's children. Elements scaled to nothing (a dialog before it pops
/// up) are skipped with their children: they can neither be seen nor touched.
void VisitUiTree(Canvas* canvas, const std::function<bool(const UiNode&)>& visit);
/// The same below one element already met (its children and their subtrees), with what it passes down.
void VisitUiChildren(const UiNode& node, const std::function<bool(const UiNode&)>& visit);

}  // namespace umb
