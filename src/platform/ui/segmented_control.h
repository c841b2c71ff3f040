#pragma once
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace umb {

class Button;

/// A row of mutually exclusive segments; the selected one lights in the accent colour.
class SegmentedControl : public Component {
 public:
  Event<int> onValueChanged;
  float fontSize = 22;

  /// Replaces the segments with one per label (children laid out in a row).
  void SetSegments(const std::vector<std::string>& labels);
  int segmentCount() const { return static_cast<int>(_segments.size()); }
  int selectedIndex() const { return _selected; }
  /// Selects a segment (clamped); raises onValueChanged when it changes and notify is set.
  void SetSelectedIndex(int index, bool notify = true);
  Button* segment(int index) const { return _segments.at(static_cast<size_t>(index)); }
  void SetInteractable(bool value);

 private:
  void Restyle();
  std::vector<Button*> _segments;
  int _selected = 0;
};

}  // namespace umb
