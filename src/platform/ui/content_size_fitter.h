#pragma once
#include "platform/engine/component.h"
#include "platform/ui/ui_rect.h"

namespace umb {

/// Resizes its element to the size its content asks for (a layout group's children, a text's lines).
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  /// Applies the fit against the parent's rectangle (called by the layout pass).
  void Apply(const UiRect& parentRect);
  FitMode fit(int axis) const { return axis == 0 ? horizontalFit : verticalFit; }
};

}  // namespace umb
