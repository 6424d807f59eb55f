#!/usr/bin/env bash
# Sets up, builds and runs every test headless: the normal build, the web version played by
# touch in Debian's chromium, then the whole suite again under AddressSanitizer +
# UndefinedBehaviorSanitizer (leak checks included).
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0
unset DISPLAY
jobs=$(nproc 2>/dev/null || echo 2)

# Every package first, one install at a time; then the web version's libraries build in
# the background while the native suite runs (on a new machine that is mostly one
# single-threaded configure), and the browser tests wait for them.
scripts/setup.sh --packages
tests/web/setup.sh
mkdir -p build-web
scripts/web-deps.sh >build-web/web-deps.log 2>&1 &
web_deps=$!

took() { echo "test.sh: $1 in $((SECONDS - $2)) s" >&2; }
t=$SECONDS
scripts/setup.sh build
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 900
took "the native build and suite" "$t"

t=$SECONDS
if ! wait "$web_deps"; then
  cat build-web/web-deps.log >&2
  exit 1
fi
grep '^web-deps:' build-web/web-deps.log >&2 || true
# The native build has checked the levels and built the host tools already.
scripts/web.sh --no-serve -DVELMO_CHECK_LEVELS=OFF -DVELMO_REPORT_LEVELS=OFF
node tests/web/game/play.mjs build-web build-web/shots build/velmo-pilvex
took "the web version (after its libraries)" "$t"

# Line tables are enough for readable reports, and -O1 keeps the build quick.
scripts/setup.sh build-asan -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
  -DVELMO_SANITIZE=ON -DVELMO_BENCH=OFF -DVELMO_CHECK_LEVELS=OFF -DVELMO_REPORT_LEVELS=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp"
ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 1800
