/*
 * Collects callbacks under a mutex and runs them in posting order on the thread that calls Drain.
 */
#include "platform/engine/main_thread_queue.h"

namespace umb {

MainThreadQueue& MainThreadQueue::Instance() {
  static MainThreadQueue queue;
  return queue;
}

void MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(_mutex);
  _items.push_back(std::move(work));
}

std::size_t MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(_mutex);
    batch.swap(_items);
  }
  // The lock is released by now, so a callback may Post without deadlocking.
  for (auto& work : batch) work();
  return batch.size();
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(_mutex);
  return _items.size();
}

}  // namespace umb
