#!/usr/bin/env bash
# Installs the Debian packages the game needs (only those missing) and builds it; also those
# its tests need: Xvfb and Mesa's GL (the desktop window and the accelerated renderer).
# Usage: scripts/setup.sh BUILD_DIR [extra cmake options...]
#        scripts/setup.sh --packages   (only the packages)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/apt-install.sh cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev \
  libsodium-dev nlohmann-json3-dev libgtest-dev libbenchmark-dev zlib1g-dev fonts-comfortaa \
  desktop-file-utils appstream gettext xvfb libgl1-mesa-dri libglx-mesa0
[ "${1:-}" = --packages ] && exit 0

build=${1:-build}
shift || true
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build" -j"$jobs"
