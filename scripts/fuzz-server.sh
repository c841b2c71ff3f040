#!/usr/bin/env bash
# Builds the server's request fuzzer with clang (libFuzzer, address and undefined-behaviour sanitizers) and runs
# it over a copy of its seeds for a bounded time: UMB_FUZZ_SECONDS (default 30). scripts/test.sh runs it.
# A crash leaves the input that caused it in build/fuzz/artifacts/ and fails the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${UMB_FUZZ_SECONDS:-30}
command -v clang++ >/dev/null || { echo "fuzz-server: clang++ not found (install clang and libclang-rt-dev)" >&2; exit 1; }
build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUMB_BUILD_TESTS=OFF \
  -DUMB_BUILD_BENCH=OFF -DUMB_WITH_POSTGRES=OFF >/dev/null
cmake --build "$build" --target server_request_fuzzer -j"${UMB_JOBS:-$(nproc)}" >/dev/null
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$root"/tools/fuzz/server/corpus/* "$corpus/"
mkdir -p "$build/artifacts"
"$build/tools/fuzz/server/server_request_fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$corpus" 2>&1 | tail -n 25
echo "fuzz-server: ${seconds} s of fuzzing found no fault"
