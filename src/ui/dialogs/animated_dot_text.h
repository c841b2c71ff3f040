#pragma once
#include <string>

#include "platform/engine/component.h"

namespace umb {

class Text;

/// A text element showing a word followed by 0..max dots that cycle in real time ("Loading", "Loading.", ...).
class AnimatedDotText : public Component {
 public:
  /// Seconds per step (despite the name).
  float _dotPerSeconds = 1;
  int _maxDot = 3;

  const std::string& Text() const { return _text; }
  /// Shown at once, with the current dots.
  void SetText(const std::string& text);
  int dotCount() const { return _count; }
  /// What the element shows.
  std::string DisplayText() const;

  void Awake() override;
  void Update() override;

 private:
  void Refresh();
  std::string _text = "Loading";
  int _count = 0;
  float _timer = 0;
  umb::Text* _label = nullptr;
};

}  // namespace umb
