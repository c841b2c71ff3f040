#!/usr/bin/env bash
# Installs what is missing, builds everything (release, with tests and benchmarks) and runs every test.
# UMB_PRESET=debug runs the same under the address and undefined-behaviour sanitizers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${UMB_PRESET:-release}
"$root/scripts/install-deps.sh"
if [ -x "$root/scripts/start-test-postgres.sh" ] && [ -z "${UMB_TEST_POSTGRES:-}" ]; then
  # The server's store is tested on PostgreSQL too when one can be started here.
  if line=$("$root/scripts/start-test-postgres.sh"); then eval "$line"; fi
fi
# Tests and benchmarks on explicitly: play.sh turns them off in the same build folder's cache.
cmake --preset "$preset" -S "$root" -DUMB_BUILD_TESTS=ON -DUMB_BUILD_BENCH=ON >/dev/null
cmake --build "$root/build/$preset" -j"$(nproc)"
# The request router under libFuzzer for a bounded time (UMB_FUZZ_SECONDS, default 30).
"$root/scripts/fuzz-server.sh"
cd "$root/build/$preset"
ctest --output-on-failure -j"$(nproc)" --timeout 600
