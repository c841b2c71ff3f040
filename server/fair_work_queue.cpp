/*
 * Runs jobs on a fixed set of threads, taking one job per key in rotation. Submit and the workers
 * share the lines, the rotation and the total count under one mutex. With a1, a2, a3 and then b1
 * queued, the jobs start in the order a1, b1, a2, a3.
 */
#include "server/fair_work_queue.h"

#include <algorithm>

namespace umb {

FairWorkQueue::FairWorkQueue(int workers, std::size_t maxQueued, std::size_t maxQueuedPerKey)
    : _maxQueued(std::max<std::size_t>(1, maxQueued)), _maxPerKey(std::max<std::size_t>(1, maxQueuedPerKey)) {
  for (int i = 0; i < std::max(1, workers); ++i) _workers.emplace_back([this] { Work(); });
}

FairWorkQueue::~FairWorkQueue() { Stop(); }

FairWorkQueue::Admission FairWorkQueue::Submit(const std::string& key, std::function<void()> job) {
  {
    std::lock_guard lock(_mutex);
    if (_stopping) return Admission::Stopped;
    if (_queued >= _maxQueued) return Admission::Full;
    auto [it, fresh] = _lines.try_emplace(key);
    Line& line = it->second;
    if (line.jobs.size() >= _maxPerKey) return Admission::AddressFull;
    // A key enters the rotation only when its line was empty, so it stands there once however many
    // jobs wait.
    if (line.jobs.empty()) _turns.push_back(key);
    line.jobs.push_back(std::move(job));
    ++_queued;
  }
  _ready.notify_one();
  return Admission::Accepted;
}

void FairWorkQueue::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(_mutex);
      _ready.wait(lock, [&] { return _queued > 0 || _stopping; });
      if (_queued == 0) return;  // stopping with nothing left
      std::string key = std::move(_turns.front());
      _turns.pop_front();
      auto it = _lines.find(key);
      Line& line = it->second;
      job = std::move(line.jobs.front());
      line.jobs.pop_front();
      --_queued;
      if (line.jobs.empty()) _lines.erase(it);
      else _turns.push_back(key);  // to the back of the round
    }
    // The job runs with the mutex released, so other workers and Submit can go on meanwhile.
    job();
  }
}

void FairWorkQueue::Stop() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _ready.notify_all();
  for (auto& t : _workers)
    if (t.joinable()) t.join();
  _workers.clear();
}

}  // namespace umb
