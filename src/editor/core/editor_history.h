#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace umb {

/// The undo history of the level being edited: whole stored texts, one per change, so that undo and redo give
/// back exactly the text of that moment. It lives for the process, so it survives test play, and starts again
/// when another level is opened.
class EditorHistory {
 public:
  static constexpr std::size_t kMaxSteps = 200;

  static EditorHistory& Instance();

  /// Opening `levelId` with `text`: the history goes on when it is the same level at the same state,
  /// and starts again from `text` otherwise.
  void Open(const std::string& levelId, const std::string& text);
  /// Records `text` as a new step (dropping the redo steps); false when it equals the current state.
  bool Push(const std::string& text);
  std::optional<std::string> Undo();
  std::optional<std::string> Redo();
  bool CanUndo() const { return _index > 0; }
  bool CanRedo() const { return _index + 1 < _states.size(); }
  const std::string& Current() const;
  const std::string& LevelId() const { return _levelId; }
  std::size_t StepCount() const { return _states.empty() ? 0 : _states.size() - 1; }
  void Clear();

 private:
  std::string _levelId;
  std::deque<std::string> _states;
  std::size_t _index = 0;
};

}  // namespace umb
