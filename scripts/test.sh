#!/usr/bin/env bash
# Sets up, builds and runs every test headless: the normal build, the web version played by
# touch in Debian's chromium, then the whole suite again under AddressSanitizer +
# UndefinedBehaviorSanitizer (leak checks included). Its last line names every test that
# skipped, and why.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0
unset DISPLAY
jobs=$(nproc 2>/dev/null || echo 2)

# Every test runs here: one that needs a tool this script installs fails without it
# instead of skipping, and each test that skips leaves its reason in its build's log.
export VELMO_EVERY_TEST=1
skip_logs=(build/skipped-tests.txt build-asan/skipped-tests.txt)
rm -f "${skip_logs[@]}"
say_skipped() {
  local line="" log n=0
  for log in "${skip_logs[@]}"; do
    [ -s "$log" ] || continue
    n=$((n + $(sort -u "$log" | wc -l)))
    line+="${line:+; }in ${log%%/*}: $(sort -u "$log" | awk 'BEGIN { ORS = "" } { sub(/: /, " ("); print (NR > 1 ? ", " : "") $0 ")" }')"
  done
  if [ "$n" -eq 0 ]; then echo "test.sh: no test skipped"
  elif [ "$n" -eq 1 ]; then echo "test.sh: 1 test skipped; $line"
  else echo "test.sh: $n tests skipped; $line"; fi
}
trap say_skipped EXIT

# Every package first, one install at a time; then the web version's libraries build in
# the background while the native suite runs (on a new machine that is mostly one
# single-threaded configure), and the browser tests wait for them.
scripts/setup.sh --packages
# What only the tests use: the leak check's valgrind, the desktop test's X server, and
# Debian's clang for the build that holds the tree to its warnings too.
scripts/apt-install.sh --no-recommends valgrind xvfb clang
tests/web/setup.sh
mkdir -p build-web
scripts/web-deps.sh >build-web/web-deps.log 2>&1 &
web_deps=$!

took() { echo "test.sh: $1 in $((SECONDS - $2)) s" >&2; }
t=$SECONDS
scripts/setup.sh build
VELMO_SKIP_LOG=$PWD/${skip_logs[0]} ctest --test-dir build --output-on-failure -j"$jobs" --timeout 900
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
t=$SECONDS
scripts/setup.sh build-asan -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
  -DVELMO_SANITIZE=ON -DVELMO_BENCH=OFF -DVELMO_CHECK_LEVELS=OFF -DVELMO_REPORT_LEVELS=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp"
VELMO_SKIP_LOG=$PWD/${skip_logs[1]} ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 1800
took "the sanitizer build and suite" "$t"

# Debian's clang builds the whole tree (game, tools, tests) without a warning: unoptimized,
# since clang warns alike at every level, and without the build-time level checks, which
# the first build ran. Built, not run: the suite has run twice already.
t=$SECONDS
CC=clang CXX=clang++ scripts/setup.sh build-clang -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DCMAKE_C_FLAGS_DEBUG=-O0 \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DVELMO_CHECK_LEVELS=OFF -DVELMO_REPORT_LEVELS=OFF
took "the clang build" "$t"
