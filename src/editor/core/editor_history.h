#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "editor/core/editor_snapshot.h"

namespace umb {

/// The undo history of the level being edited, one state per change. A state is taken as a snapshot (cheap) and
/// written to its stored text on a background thread, so undo and redo give back exactly the text of that moment
/// without holding the frame; only the newest states keep their snapshots. The history lives for the process,
/// so it survives test play, and starts again when another level is opened.
class EditorHistory {
 public:
  static constexpr std::size_t kMaxSteps = 200;
  /// States that keep their snapshot once their text is written (older ones keep only the text).
  static constexpr std::size_t kSnapshotsKept = 8;

  struct State {
    std::shared_ptr<const EditorSnapshot> snapshot;
    std::shared_ptr<const std::string> text;
    std::uint64_t serial = 0;
  };

  static EditorHistory& Instance();

  /// Opening `levelId` whose file held `fileText` and that now reads as `snapshot`: the history goes on when it
  /// is the same level at the same state, and starts again otherwise.
  void Open(const std::string& levelId, const std::string& fileText, std::shared_ptr<const EditorSnapshot> snapshot);
  /// Records a new step (dropping the redo steps); false when it equals the current state.
  bool Push(std::shared_ptr<const EditorSnapshot> snapshot);
  std::optional<State> Undo();
  std::optional<State> Redo();
  bool CanUndo() const { return _index > 0; }
  bool CanRedo() const { return _index + 1 < _states.size(); }
  const State* Current() const { return _states.empty() ? nullptr : &_states[_index]; }
  /// The current state's stored text (written now if the background has not done it yet).
  std::string CurrentText();
  const std::string& LevelId() const { return _levelId; }
  std::size_t StepCount() const { return _states.empty() ? 0 : _states.size() - 1; }
  /// Writes now every text the background has not written yet.
  void Flush();
  /// The one background thread that writes the editor's stored texts (history steps, recovery copies).
  static void RunInBackground(std::function<void()> work);
  /// Returns once everything handed to the background so far has run (a scene's end, tests).
  static void WaitForBackground();
  void Clear();

 private:
  void WriteInBackground(const State& state);
  void TextWritten(std::uint64_t generation, std::uint64_t serial, std::shared_ptr<const std::string> text);
  void Trim();
  std::string _levelId;
  std::deque<State> _states;
  std::size_t _index = 0;
  std::uint64_t _serial = 0;
  std::uint64_t _generation = 0;
};

}  // namespace umb
