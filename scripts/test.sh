#!/usr/bin/env bash
# Sets up, builds and runs every test headless: the normal build, then the whole suite
# again under AddressSanitizer + UndefinedBehaviorSanitizer (leak checks included).
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0
unset DISPLAY
jobs=$(nproc 2>/dev/null || echo 2)

scripts/setup.sh build
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 900

# Line tables are enough for readable reports, and -O1 keeps the build quick.
scripts/setup.sh build-asan -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
  -DVELMO_SANITIZE=ON -DVELMO_BENCH=OFF -DVELMO_CHECK_LEVELS=OFF -DVELMO_REPORT_LEVELS=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp"
ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 1800
