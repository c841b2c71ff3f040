#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace umb {

/// The request workers: jobs wait in one line per client address and the workers take from the lines in turn,
/// so a client that floods the server waits behind itself, not in front of everyone else.
class FairWorkQueue {
 public:
  enum class Admission { Accepted, AddressFull, Full, Stopped };

  FairWorkQueue(int workers, std::size_t maxQueued, std::size_t maxQueuedPerKey);
  ~FairWorkQueue();
  FairWorkQueue(const FairWorkQueue&) = delete;
  FairWorkQueue& operator=(const FairWorkQueue&) = delete;

  Admission Submit(const std::string& key, std::function<void()> job);
  /// Refuses new jobs, runs every job already taken in and joins the workers.
  void Stop();

 private:
  struct Line {
    std::deque<std::function<void()>> jobs;
  };
  void Work();

  std::mutex _mutex;
  std::condition_variable _ready;
  std::unordered_map<std::string, Line> _lines;
  std::list<std::string> _turns;  // keys of non-empty lines, next first
  std::size_t _queued = 0;
  std::size_t _maxQueued, _maxPerKey;
  bool _stopping = false;
  std::vector<std::thread> _workers;
};

}  // namespace umb
