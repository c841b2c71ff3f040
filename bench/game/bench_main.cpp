#include <benchmark/benchmark.h>

#include "bench/game/game_harness.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  umb::GameHarness::Stop();
  return 0;
}
