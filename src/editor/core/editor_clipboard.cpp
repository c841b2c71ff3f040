/*
 * Keeps the copied region in memory and mirrors it as system clipboard text; comparing texts shows
 * when another copy has replaced it.
 */
#include "editor/core/editor_clipboard.h"

#include "platform/input/system_clipboard.h"
#include "platform/log/debug.h"

namespace umb {

EditorClipboard& EditorClipboard::Instance() {
  static EditorClipboard clipboard;
  return clipboard;
}

void EditorClipboard::Set(EditorRegion region) {
  // Must come before the move, which leaves the argument unusable.
  _text = region.ToText();
  _region = std::move(region);
  SystemClipboard::SetText(_text);
}

std::optional<EditorRegion> EditorClipboard::Get() {
  std::string text = SystemClipboard::GetText();
  if (text.empty() || text == _text) return _region;
  if (text.rfind(EditorRegion::kTextPrefix, 0) != 0) return _region;  // someone else's text: ours still holds
  std::string why;
  std::optional<EditorRegion> read = EditorRegion::FromText(text, &why);
  if (!read) {
    Debug::Log("Editor: the clipboard's region cannot be read: " + why);
    return _region;
  }
  // Remembered with its text, so the next Get skips parsing.
  _region = std::move(read);
  _text = std::move(text);
  return _region;
}

// The system clipboard is left alone, so Get can still read a region from there.
void EditorClipboard::Clear() {
  _region.reset();
  _text.clear();
}

}  // namespace umb
