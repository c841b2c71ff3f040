/*
 * Threads share one locked queue: Run adds a task and wakes one of them, and Loop takes from the
 * front.
 */
#include "platform/backend/task_worker.h"

#include <algorithm>

namespace umb {

TaskWorker::TaskWorker(int threads) {
  for (int i = 0; i < std::max(1, threads); ++i) _threads.emplace_back([this] { Loop(); });
}

TaskWorker::~TaskWorker() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  for (auto& t : _threads) t.join();
}

void TaskWorker::Run(std::function<void()> task) {
  {
    std::lock_guard lock(_mutex);
    _tasks.push_back(std::move(task));
  }
  _wake.notify_one();
}

void TaskWorker::Loop() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [&] { return _stopping || !_tasks.empty(); });
      // Tests the queue, not _stopping, so remaining tasks still run at shutdown.
      if (_tasks.empty()) return;
      task = std::move(_tasks.front());
      _tasks.pop_front();
    }
    // Runs unlocked, so a task may itself call Run.
    task();
  }
}

}  // namespace umb
