#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/game/game_harness.h"

namespace umb {
int MemoryProbe(const std::string& mode, bool level);
}

int main(int argc, char** argv) {
  // The memory benchmark runs this binary again as a probe, one mode per process.
  if (argc == 2 && std::strncmp(argv[1], "--memory-probe=", 15) == 0) {
    std::string spec = argv[1] + 15;
    auto comma = spec.find(',');
    return umb::MemoryProbe(spec.substr(0, comma), spec.substr(comma + 1) == "level");
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  umb::GameHarness::Stop();
  return 0;
}
