#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace umb {

/// A listener list. Listeners added or removed while the event is raised take effect from the next raise.
/// Removing costs the same however many listeners there are (a level may hold tens of thousands).
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id AddListener(Handler handler) {
    Id id = ++_nextId;
    _listeners.push_back({id, std::move(handler)});
    return id;
  }
  void RemoveListener(Id id) {
    // Ids only grow, so the list stays sorted by id; a removed listener leaves a hole until there are many.
    auto it = std::lower_bound(_listeners.begin(), _listeners.end(), id,
                               [](const Entry& e, Id want) { return e.id < want; });
    if (it == _listeners.end() || it->id != id || !it->handler) return;
    it->handler = nullptr;
    if (++_holes > 16 && _holes * 2 > _listeners.size()) Compact();
  }
  void RemoveAllListeners() {
    _listeners.clear();
    _holes = 0;
  }
  std::size_t ListenerCount() const { return _listeners.size() - _holes; }

  void Invoke(Args... args) {
    auto snapshot = _listeners;
    for (auto& l : snapshot)
      if (l.handler) l.handler(args...);
  }

 private:
  struct Entry { Id id; Handler handler; };
  void Compact() {
    _listeners.erase(std::remove_if(_listeners.begin(), _listeners.end(), [](const Entry& e) { return !e.handler; }),
                     _listeners.end());
    _holes = 0;
  }
  std::vector<Entry> _listeners;
  std::size_t _holes = 0;
  Id _nextId = 0;
};

}  // namespace umb
