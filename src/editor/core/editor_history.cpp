/*
 * Keeps the level's states in a deque with an index to the current one: undo and redo move the
 * index, and a push cuts off what lies after it. A pushed state begins as a snapshot; the worker
 * encodes it and posts the text to the main thread, where TextWritten finds the state by its
 * serial and Trim drops older snapshots. The worker gets shared pointers and numbers, not the
 * deque, so the deque needs no lock.
 */
#include "editor/core/editor_history.h"

#include <future>

#include "level/level_document_codec.h"
#include "platform/backend/task_worker.h"
#include "platform/engine/main_thread_queue.h"

namespace umb {

namespace {
TaskWorker& Writer() {
  static TaskWorker* worker = [] {
    // The codec's libraries set up their global state (and its clean-up at exit) on first use: that must happen
    // here, before the worker exists, so that at exit the worker ends before that state is torn down.
    LevelDocumentCodec::Encode(OrderedJson::object());
    return new TaskWorker(1);
  }();
  return *worker;
}
}  // namespace

void EditorHistory::RunInBackground(std::function<void()> work) { Writer().Run(std::move(work)); }

void EditorHistory::WaitForBackground() {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> f = done->get_future();
  // The wait relies on one worker taking jobs in the order given. The promise is shared because
  // std::function needs a copyable callable.
  Writer().Run([done] { done->set_value(); });
  f.wait();
}

EditorHistory& EditorHistory::Instance() {
  static EditorHistory history;
  return history;
}

void EditorHistory::Open(const std::string& levelId, const std::string& fileText,
                         std::shared_ptr<const EditorSnapshot> snapshot) {
  if (levelId == _levelId && !_states.empty()) {
    const State& cur = _states[_index];
    if ((cur.text && *cur.text == fileText) || (cur.snapshot && snapshot && *cur.snapshot == *snapshot)) return;
  }
  Clear();
  _levelId = levelId;
  State s;
  s.snapshot = std::move(snapshot);
  s.serial = ++_serial;
  // A level opens from its file: that text is the first state as it is.
  if (!fileText.empty() || !s.snapshot) s.text = std::make_shared<const std::string>(fileText);
  _states.push_back(s);
  // The snapshot cannot be null here: without one, the text was set above.
  if (!s.text) WriteInBackground(s);
}

bool EditorHistory::Push(std::shared_ptr<const EditorSnapshot> snapshot) {
  if (!snapshot) return false;
  if (!_states.empty()) {
    const State& cur = _states[_index];
    if (cur.snapshot && *cur.snapshot == *snapshot) return false;
    // Trim may have left the current state with its text alone; comparing then costs an encode on
    // this thread.
    if (!cur.snapshot && cur.text && *cur.text == snapshot->Encode()) return false;
    _states.erase(_states.begin() + static_cast<std::ptrdiff_t>(_index) + 1, _states.end());
  }
  State s;
  s.snapshot = std::move(snapshot);
  s.serial = ++_serial;
  _states.push_back(s);
  while (_states.size() > kMaxSteps + 1) _states.pop_front();
  // 200 steps need 201 states, so a 202nd drops the oldest; the index is set after that shift.
  _index = _states.size() - 1;
  WriteInBackground(s);
  Trim();
  return true;
}

void EditorHistory::WriteInBackground(const State& state) {
  std::shared_ptr<const EditorSnapshot> snap = state.snapshot;
  std::uint64_t generation = _generation, serial = state.serial;
  RunInBackground([snap, generation, serial] {
    auto text = std::make_shared<const std::string>(snap->Encode());
    MainThreadQueue::Instance().Post(
        [generation, serial, text] { EditorHistory::Instance().TextWritten(generation, serial, text); });
  });
}

void EditorHistory::TextWritten(std::uint64_t generation, std::uint64_t serial, std::shared_ptr<const std::string> text) {
  if (generation != _generation) return;
  // Serials do not repeat, so at most one state matches and the text is moved once. A text already
  // written by CurrentText or Flush stays.
  for (State& s : _states)
    if (s.serial == serial && !s.text) s.text = std::move(text);
  Trim();
}

void EditorHistory::Trim() {
  // Snapshots are the big part at 16,000 objects: the newest few and the current one stay.
  std::size_t n = _states.size();
  for (std::size_t i = 0; i < n; ++i) {
    // With 20 states, the snapshots of 12 to 19 stay. An older one without text stays too, or its
    // state would be lost.
    bool recent = i + kSnapshotsKept >= n || i == _index;
    if (!recent && _states[i].text) _states[i].snapshot.reset();
  }
}

std::optional<EditorHistory::State> EditorHistory::Undo() {
  if (!CanUndo()) return std::nullopt;
  return _states[--_index];
}

std::optional<EditorHistory::State> EditorHistory::Redo() {
  if (!CanRedo()) return std::nullopt;
  return _states[++_index];
}

std::string EditorHistory::CurrentText() {
  if (_states.empty()) return {};
  State& s = _states[_index];
  if (!s.text && s.snapshot) s.text = std::make_shared<const std::string>(s.snapshot->Encode());
  return s.text ? *s.text : std::string();
}

void EditorHistory::Flush() {
  for (State& s : _states)
    if (!s.text && s.snapshot) s.text = std::make_shared<const std::string>(s.snapshot->Encode());
}

void EditorHistory::Clear() {
  // Texts still being encoded for the old states carry the old number, so TextWritten drops them.
  ++_generation;
  _levelId.clear();
  _states.clear();
  _index = 0;
}

}  // namespace umb
