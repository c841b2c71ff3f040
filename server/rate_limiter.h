#pragma once
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/limit_settings.h"

namespace umb {

/// Token buckets by name and subject (an address or an account), in this process's memory. Its size is bounded:
/// when it holds too many subjects it forgets the ones whose buckets have refilled.
class RateLimiter {
 public:
  explicit RateLimiter(std::size_t maxSubjects = 200000) : _maxSubjects(maxSubjects) {}

  /// Takes one event from the bucket; throws ApiError 429 naming `name` when it is empty. A limit with a count
  /// of 0 is no limit.
  void Take(const char* name, const RateLimit& limit, const std::string& subject);

 private:
  using Clock = std::chrono::steady_clock;
  struct Bucket {
    double tokens = 0;
    double capacity = 0;
    double perSecond = 0;
    Clock::time_point updated;
  };
  void Sweep(Clock::time_point now);

  std::mutex _mutex;
  std::unordered_map<std::string, Bucket> _buckets;
  std::size_t _maxSubjects;
};

}  // namespace umb
