#pragma once
#include <string>

#include "platform/engine/event.h"
#include "platform/ui/selectable.h"

namespace umb {

class Image;
class Text;

/// A one-line editable text: a touch focuses it and starts SDL text input; typed text, Backspace, Delete,
/// arrows, Home and End edit at the caret; Enter, Escape or focus moving away end the edit; Tab (Shift+Tab)
/// moves the edit to the next (previous) field on screen in reading order.
class TextField : public Selectable, public IPointerClickHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Password };

  Text* textComponent = nullptr;
  Text* placeholder = nullptr;
  Image* caret = nullptr;
  ContentType contentType = ContentType::Standard;
  /// Most characters (code points) kept; 0 = no limit.
  int characterLimit = 0;
  float caretBlinkRate = 1.0f;  ///< blinks per second (real time)

  /// Raised with the text after every change while editing.
  Event<const std::string&> onValueChanged;
  /// Raised with the text when editing ends.
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return _text; }
  /// Sets the text (filtered and limited like typing); raises onValueChanged when it changes and notify is set.
  void SetText(const std::string& value, bool notify = true);
  void SetTextWithoutNotify(const std::string& value) { SetText(value, false); }
  bool isFocused() const { return _focused; }
  void ActivateInputField();
  void DeactivateInputField();
  /// Caret as a byte offset into text().
  std::size_t caretPosition() const { return _caret; }

  /// What typing `utf8` at the caret keeps of it under the content type and the limit.
  std::string Filter(const std::string& utf8) const;
  /// Applies typed text at the caret (what Input delivered this frame).
  void Type(const std::string& utf8);
  void Backspace();
  void DeleteForward();
  void MoveCaret(int codePoints);
  /// Ends this edit and starts one in the next (or previous) interactable field on screen, top to bottom and
  /// left to right, wrapping round; false when there is no other field.
  bool FocusNextField(bool backwards = false);

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit() override { ActivateInputField(); }
  void OnSelect() override;
  void OnDeselect() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Changed(bool notify);
  void Refresh();
  std::string _text;
  std::size_t _caret = 0;
  bool _focused = false;
  float _blink = 0;
};

}  // namespace umb
