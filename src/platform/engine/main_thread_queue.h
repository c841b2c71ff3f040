#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace umb {

/// The one hand-over point from background threads (network, files) to the main thread.
/// Any thread may Post; the frame loop drains it once a frame, so callbacks never run concurrently with game code.
class MainThreadQueue {
 public:
  static MainThreadQueue& Instance();

  void Post(std::function<void()> work);
  /// Runs everything posted so far; work posted while draining waits for the next drain.
  std::size_t Drain();
  std::size_t Pending() const;

 private:
  mutable std::mutex _mutex;
  std::vector<std::function<void()>> _items;
};

}  // namespace umb
