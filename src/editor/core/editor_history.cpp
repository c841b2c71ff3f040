#include "editor/core/editor_history.h"

namespace umb {

EditorHistory& EditorHistory::Instance() {
  static EditorHistory history;
  return history;
}

void EditorHistory::Open(const std::string& levelId, const std::string& text) {
  if (levelId == _levelId && !_states.empty() && Current() == text) return;
  Clear();
  _levelId = levelId;
  _states.push_back(text);
}

bool EditorHistory::Push(const std::string& text) {
  if (!_states.empty() && Current() == text) return false;
  if (!_states.empty()) _states.erase(_states.begin() + static_cast<std::ptrdiff_t>(_index) + 1, _states.end());
  _states.push_back(text);
  while (_states.size() > kMaxSteps + 1) _states.pop_front();
  _index = _states.size() - 1;
  return true;
}

std::optional<std::string> EditorHistory::Undo() {
  if (!CanUndo()) return std::nullopt;
  return _states[--_index];
}

std::optional<std::string> EditorHistory::Redo() {
  if (!CanRedo()) return std::nullopt;
  return _states[++_index];
}

const std::string& EditorHistory::Current() const {
  static const std::string empty;
  return _states.empty() ? empty : _states[_index];
}

void EditorHistory::Clear() {
  _levelId.clear();
  _states.clear();
  _index = 0;
}

}  // namespace umb
