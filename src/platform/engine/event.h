#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace umb {

/// A listener list. Listeners added or removed while the event is raised take effect from the next raise.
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
    for (auto it = _listeners.begin(); it != _listeners.end(); ++it)
      if (it->id == id) { _listeners.erase(it); return; }
  }
  void RemoveAllListeners() { _listeners.clear(); }
  std::size_t ListenerCount() const { return _listeners.size(); }

  void Invoke(Args... args) {
    auto snapshot = _listeners;
    for (auto& l : snapshot) l.handler(args...);
  }

 private:
  struct Entry { Id id; Handler handler; };
  std::vector<Entry> _listeners;
  Id _nextId = 0;
};

}  // namespace umb
