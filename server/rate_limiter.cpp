/*
 * Limits events with token buckets in one locked map. Each call first refills its bucket for the
 * time passed, then takes a token or throws an ApiError with the seconds to wait.
 */
#include "server/rate_limiter.h"

#include <algorithm>
#include <cmath>

#include "server/api_error.h"

namespace umb {

void RateLimiter::Take(const char* name, const RateLimit& limit, const std::string& subject) {
  if (limit.count <= 0) return;
  double capacity = limit.burst > 0 ? limit.burst : limit.count;
  // A count of 120 per 3600 s refills one token in 30 s.
  double perSecond = limit.count / std::max(limit.periodSeconds, 1e-3);
  auto now = Clock::now();
  double wait = 0;
  {
    std::lock_guard lock(_mutex);
    std::string key = std::string(name) + '|' + subject;
    auto it = _buckets.find(key);
    if (it == _buckets.end()) {
      // Sweeping comes before the insert, so the new bucket cannot be swept away.
      if (_buckets.size() >= _maxSubjects) Sweep(now);
      it = _buckets.emplace(std::move(key), Bucket{capacity, capacity, perSecond, now}).first;
    }
    Bucket& b = it->second;
    double elapsed = std::chrono::duration<double>(now - b.updated).count();
    b.tokens = std::min(capacity, b.tokens + elapsed * perSecond);
    b.capacity = capacity;
    b.perSecond = perSecond;
    b.updated = now;
    if (b.tokens >= 1) {
      b.tokens -= 1;
      return;
    }
    // With 0.4 tokens left at that rate, 0.6 * 30 gives 18 s.
    wait = (1 - b.tokens) / perSecond;
  }
  throw ApiError::TooMany(name, std::max(1, static_cast<int>(std::ceil(wait))));
}

void RateLimiter::Sweep(Clock::time_point now) {
  for (auto it = _buckets.begin(); it != _buckets.end();) {
    const Bucket& b = it->second;
    double elapsed = std::chrono::duration<double>(now - b.updated).count();
    // A refilled bucket equals a new one, so forgetting it changes nothing.
    if (b.tokens + elapsed * b.perSecond >= b.capacity) it = _buckets.erase(it);
    else ++it;
  }
  // Every bucket still in use: start over rather than grow without bound.
  if (_buckets.size() >= _maxSubjects) _buckets.clear();
}

}  // namespace umb
