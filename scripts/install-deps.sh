#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; skips the work when all are present.
# --bench adds what the benchmarks compare against (nginx, for the server's load benchmark).
set -euo pipefail
pkgs=(build-essential cmake pkg-config
      libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core
      libbox2d-dev nlohmann-json3-dev zlib1g-dev libssl-dev libsqlite3-dev libcpp-httplib-dev libboost-dev
      libpq-dev postgresql
      libgtest-dev libgmock-dev libbenchmark-dev
      clang libclang-rt-dev
      xvfb xauth
      desktop-file-utils appstream dpkg-dev curl
      chromium)
[ "${1:-}" = --bench ] && pkgs+=(nginx-light)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
