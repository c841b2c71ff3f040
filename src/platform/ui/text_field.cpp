/*
 * Edits one line of UTF-8 text at a caret held as a byte offset. While focused, Update feeds typed
 * text and keys to the editing methods, which pass through Changed to refresh the display and
 * raise the event; LateUpdate then places the caret image from the finished text. Focus is held in
 * _focused, and DeactivateInputField is where it ends, whether by key, Tab, deselection or
 * disabling. The caret has to stay on a code point boundary, so edits and moves step over whole
 * byte sequences.
 */
#include "platform/ui/text_field.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace umb {

namespace {
// Bytes after the first in a UTF-8 sequence have the form 10xxxxxx. In "é" (C3 A9), A9 masked with
// C0 gives 80, while C3 gives C0.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::size_t CodePoints(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += IsContinuation(c) ? 0 : 1;
  return n;
}

// Splits UTF-8 into whole code points.
std::vector<std::string> Glyphs(const std::string& s) {
  std::vector<std::string> out;
  for (unsigned char c : s) {
    // A continuation byte with nothing before it starts its own entry, so no entry is ever empty
    // and Filter can read g[0].
    if (IsContinuation(c) && !out.empty()) out.back() += static_cast<char>(c);
    else out.emplace_back(1, static_cast<char>(c));
  }
  return out;
}
}  // namespace

std::string TextField::Filter(const std::string& utf8) const {
  std::string out;
  std::string before = _text.substr(0, _caret), after = _text.substr(_caret);
  std::size_t room = characterLimit > 0 ? static_cast<std::size_t>(characterLimit) : SIZE_MAX;
  std::size_t have = CodePoints(_text);
  for (const std::string& g : Glyphs(utf8)) {
    // The limit counts code points already in the text plus those kept so far, so a long paste is
    // cut at the limit rather than refused.
    if (have >= room) break;
    if (g == "\n" || g == "\r" || g == "\t") continue;  // one line only
    char c = g[0];
    if (contentType == ContentType::IntegerNumber || contentType == ContentType::DecimalNumber) {
      // Each character is judged against the text as it would stand by then, including what this
      // call has kept. Typing "1.2.3" into an empty decimal field keeps "1.23", because the second
      // dot finds the first.
      std::string cur = before + out;
      bool digit = c >= '0' && c <= '9';
      bool minus = c == '-' && cur.empty() && after.find('-') == std::string::npos;
      bool dot = contentType == ContentType::DecimalNumber && c == '.' &&
                 (cur + after).find('.') == std::string::npos;
      if (!digit && !minus && !dot) continue;
    }
    out += g;
    ++have;
  }
  return out;
}

void TextField::Type(const std::string& utf8) {
  std::string add = Filter(utf8);
  if (add.empty()) return;
  _text.insert(_caret, add);
  // Advances by bytes, not characters, which leaves the caret just after the inserted text.
  _caret += add.size();
  Changed(true);
}

void TextField::Backspace() {
  if (_caret == 0) return;
  // Walks back from the last byte before the caret to the lead byte of its code point, so a
  // multi-byte character goes as a whole.
  std::size_t start = _caret - 1;
  while (start > 0 && IsContinuation(static_cast<unsigned char>(_text[start]))) --start;
  _text.erase(start, _caret - start);
  _caret = start;
  Changed(true);
}

void TextField::DeleteForward() {
  if (_caret >= _text.size()) return;
  std::size_t end = _caret + 1;
  while (end < _text.size() && IsContinuation(static_cast<unsigned char>(_text[end]))) ++end;
  // The caret stays put, since the text after it moves up to meet it.
  _text.erase(_caret, end - _caret);
  Changed(true);
}

void TextField::MoveCaret(int steps) {
  // Each pass crosses one code point, and the loop ends early at the start of the text, so an
  // oversized step count is harmless.
  while (steps < 0 && _caret > 0) {
    --_caret;
    while (_caret > 0 && IsContinuation(static_cast<unsigned char>(_text[_caret]))) --_caret;
    ++steps;
  }
  while (steps > 0 && _caret < _text.size()) {
    ++_caret;
    while (_caret < _text.size() && IsContinuation(static_cast<unsigned char>(_text[_caret]))) ++_caret;
    --steps;
  }
  _blink = 0;
}

void TextField::SetText(const std::string& value, bool notify) {
  std::string old = _text;
  // Filter reads both _text and _caret, so the old text must not count towards the limit or block
  // a dot or minus. The caret is reset along with it, because substr throws when the offset lies
  // past the end.
  _text.clear();
  _caret = 0;
  _text = Filter(value);
  _caret = _text.size();
  // Compares the filtered result, so a value that filters down to the present text raises no
  // event.
  if (_text != old) Changed(notify);
  else Refresh();
}

void TextField::Changed(bool notify) {
  // Restarting the blink keeps the caret visible right after an edit.
  _blink = 0;
  Refresh();
  if (notify) onValueChanged.Invoke(_text);
}

void TextField::Refresh() {
  if (textComponent) {
    // One star per code point, so "né" shows two stars although it takes three bytes.
    if (contentType == ContentType::Password) textComponent->text = std::string(CodePoints(_text), '*');
    else textComponent->text = _text;
  }
  if (placeholder) placeholder->setEnabled(_text.empty());
}

void TextField::ActivateInputField() {
  if (_focused || !IsInteractable()) return;
  _focused = true;
  _caret = _text.size();
  _blink = 0;
  if (EventSystem* es = EventSystem::current(); es && es->selected() != gameObject()) es->SetSelected(gameObject());
  ScreenRect r = GetComponent<RectTransform>() ? GetComponent<RectTransform>()->ScreenBounds() : ScreenRect{};
  Input::StartTextInput(r.x, r.y, r.w, r.h);
}

void TextField::DeactivateInputField() {
  if (!_focused) return;
  // Cleared before the event, so a listener that calls this method again returns at once and
  // onEndEdit is raised once per edit.
  _focused = false;
  Input::StopTextInput();
  onEndEdit.Invoke(_text);
}

bool TextField::FocusNextField(bool backwards) {
  std::vector<TextField*> fields;
  // This field is kept even when it is disabled or not interactable, so the search for its own
  // position below always succeeds.
  for (TextField* f : FindObjectsOfType<TextField>())
    if (f == this || (f->isActiveAndEnabled() && f->IsInteractable())) fields.push_back(f);
  if (fields.size() < 2) return false;
  auto top = [](TextField* f) {
    auto* rt = f->GetComponent<RectTransform>();
    return rt ? rt->ScreenBounds() : ScreenRect{};
  };
  std::stable_sort(fields.begin(), fields.end(), [&](TextField* a, TextField* b) {
    ScreenRect ra = top(a), rb = top(b);
    // Fields on one line (tops within half a field's height) go left to right.
    if (std::fabs(ra.y - rb.y) > std::max(ra.h, rb.h) * 0.5f) return ra.y < rb.y;
    return ra.x < rb.x;
  });
  std::size_t at = static_cast<std::size_t>(std::find(fields.begin(), fields.end(), this) - fields.begin());
  std::size_t n = fields.size();
  // Adding n before subtracting keeps the unsigned index from going below zero: backwards from 0
  // of 3 gives 2.
  TextField* next = fields[backwards ? (at + n - 1) % n : (at + 1) % n];
  // This edit ends first, so its onEndEdit listeners run before the next field takes focus.
  DeactivateInputField();
  next->ActivateInputField();
  return true;
}

void TextField::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) ActivateInputField();
}

void TextField::OnSelect() {
  Selectable::OnSelect();
}

void TextField::OnDeselect() {
  Selectable::OnDeselect();
  DeactivateInputField();
}

void TextField::OnDisable() {
  // Ends the edit while the field is still selected. If the base class then clears the selection
  // and OnDeselect follows, _focused is already false and nothing is raised twice.
  DeactivateInputField();
  Selectable::OnDisable();
}

void TextField::Update() {
  Selectable::Update();
  if (!_focused) return;
  // A field that loses interactability in the middle of an edit ends it here, keeping the text
  // typed so far.
  if (!IsInteractable()) { DeactivateInputField(); return; }
  _blink += Time::unscaledDeltaTime();
  if (!Input::inputString().empty()) Type(Input::inputString());
  if (Input::GetKeyDown(KeyCode::Backspace)) Backspace();
  if (Input::GetKeyDown(KeyCode::Delete)) DeleteForward();
  if (Input::GetKeyDown(KeyCode::LeftArrow)) MoveCaret(-1);
  if (Input::GetKeyDown(KeyCode::RightArrow)) MoveCaret(1);
  // MoveCaret stops at the ends of the text, so a step of 1,048,576 code points serves as a jump
  // to the start; End does the same forwards.
  if (Input::GetKeyDown(KeyCode::Home)) MoveCaret(-1 << 20);
  if (Input::GetKeyDown(KeyCode::End)) MoveCaret(1 << 20);
  // One Tab press moves one field: the field it lands on runs later in the same frame and must not move again.
  static std::int64_t tabFrame = -1;
  if (Input::GetKeyDown(KeyCode::Tab) && tabFrame != Time::frameCount()) {
    tabFrame = Time::frameCount();
    bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    // This field is no longer being edited, so the Return and Escape handling below must not run
    // for it. With no other field to go to, the edit carries on.
    if (FocusNextField(shift)) return;
  }
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Escape)) {
    // The edit ends before the selection is cleared, so an OnDeselect that follows finds nothing
    // left to end.
    DeactivateInputField();
    if (EventSystem* es = EventSystem::current(); es && es->selected() == gameObject()) es->SetSelected(nullptr);
  }
}

void TextField::LateUpdate() {
  Refresh();
  if (!caret) return;
  // Shown during the first half of each blink period: at a rate of 1, a _blink of 0.3 shows the
  // caret and 0.7 hides it.
  bool on = _focused && std::fmod(_blink * caretBlinkRate, 1.0f) < 0.5f;
  caret->setEnabled(on);
  if (!on || !textComponent) return;
  auto* trt = textComponent->GetComponent<RectTransform>();
  auto* crt = caret->GetComponent<RectTransform>();
  if (!trt || !crt) return;
  // The caret sits in the text's rectangle, after the shown characters before it.
  std::string shown = textComponent->text;
  // Stars take one byte each, so for a password the byte count into the shown text is the number
  // of code points before the caret.
  std::size_t bytes = contentType == ContentType::Password ? CodePoints(_text.substr(0, _caret)) : _caret;
  float full = textComponent->PrefixWidth(shown, shown.size());
  float before = textComponent->PrefixWidth(shown, bytes);
  UiRect tr = trt->rect();
  // Finds where the line begins under its alignment. Centred text 80 wide in a rectangle of 200
  // starts at 60, so with 30 units before the caret it lands at 90.
  float startX = textComponent->alignH == TextAlignH::Left     ? 0
                 : textComponent->alignH == TextAlignH::Center ? (tr.w - full) * 0.5f
                                                                : tr.w - full;
  // Anchor and pivot at the left edge, halfway up, make the position below a plain distance from
  // the left of the caret's parent.
  crt->anchorMin = {0, 0.5f};
  crt->anchorMax = {0, 0.5f};
  crt->pivot = {0, 0.5f};
  crt->sizeDelta = {2, textComponent->LineHeight()};
  crt->anchoredPosition = {startX + before, 0};
}

}  // namespace umb
