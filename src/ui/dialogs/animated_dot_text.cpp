/*
 * Steps a dot count on unscaled time and rewrites the label beside it whenever the word or the
 * count changes.
 */
#include "ui/dialogs/animated_dot_text.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/text.h"

namespace umb {

void AnimatedDotText::Awake() {
  _label = GetComponent<umb::Text>();
  Refresh();
}

void AnimatedDotText::SetText(const std::string& text) {
  _text = text;
  Refresh();
}

std::string AnimatedDotText::DisplayText() const { return _text + std::string(static_cast<size_t>(_count), '.'); }

void AnimatedDotText::Update() {
  _timer += Time::unscaledDeltaTime();
  if (_timer < _dotPerSeconds) return;
  _timer = 0;
  // With _maxDot at 3 the modulus is 4, so the count runs 0, 1, 2, 3, 0.
  _count = (_count + 1) % (_maxDot + 1);
  Refresh();
}

void AnimatedDotText::Refresh() {
  if (!_label) _label = GetComponent<umb::Text>();
  if (_label) _label->SetText(DisplayText());
}

}  // namespace umb
