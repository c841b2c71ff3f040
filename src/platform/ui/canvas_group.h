#pragma once
#include "platform/engine/component.h"

namespace umb {

/// Opacity and touch rules for a whole subtree: alpha multiplies down, a non-interactable group disables its
/// selectables, a group that does not block raycasts lets touches pass through its elements.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  /// Ignores the groups above it (alpha and rules start afresh here).
  bool ignoreParentGroups = false;
};

}  // namespace umb
