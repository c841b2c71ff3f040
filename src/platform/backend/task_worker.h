#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace umb {

/// A few background threads that run queued work in order of arrival.
/// Destruction runs what is still queued (so every callback still comes), then joins.
class TaskWorker {
 public:
  explicit TaskWorker(int threads);
  ~TaskWorker();
  TaskWorker(const TaskWorker&) = delete;
  TaskWorker& operator=(const TaskWorker&) = delete;

  void Run(std::function<void()> task);

 private:
  void Loop();

  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::function<void()>> _tasks;
  bool _stopping = false;
  std::vector<std::thread> _threads;
};

}  // namespace umb
