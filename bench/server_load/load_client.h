#pragma once
#include <string>

namespace umb::bench {

struct LoadResult {
  double requestsPerSecond = 0;
  double p50Ms = 0;
  double p99Ms = 0;
  long answers = 0;
  long failures = 0;
};

/// Keeps `connections` keep-alive connections to 127.0.0.1:`port` busy with `request` (one at a time on each,
/// the next sent as soon as the answer is in) from `threads` event loops, for `warmup` then `seconds`; counts
/// and times only the answers of the measured span.
LoadResult RunLoad(int port, const std::string& request, int connections, int threads, double warmup, double seconds);

}  // namespace umb::bench
