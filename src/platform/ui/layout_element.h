#pragma once
#include "platform/engine/component.h"

namespace umb {

/// Overrides the sizes a layout group reads from an element (-1 leaves a value to the element's content).
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

}  // namespace umb
