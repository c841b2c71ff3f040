#!/usr/bin/env bash
# Installs what is missing, builds the game (release) and starts it. Extra arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake --preset release -S "$root" -DUMB_BUILD_TESTS=OFF -DUMB_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target umbrafen -j"$(nproc)"
exec "$root/build/release/src/app/umbrafen" "$@"
