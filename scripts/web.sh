#!/usr/bin/env bash
# Builds the web version of the game into build-web/ (the site: build-web/site/) and serves
# it on 127.0.0.1 for a browser, with the headers a real web server should send. The WebAssembly libraries come from scripts/web-deps.sh (built once, cached
# outside the clone); the build's own tools from a native build in build/ when there is
# one, else they are built natively under build-web/host-tools/.
# Usage: scripts/web.sh [--no-serve] [--port N] [extra cmake options...]
#   --no-serve  only build
#   --port N    serve on this port (default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --no-serve) serve=0; shift ;;
    --port) port=${2:?--port needs a number}; shift 2 ;;
    *) break ;;
  esac
done

scripts/web-deps.sh >/dev/null
. build-web/web-deps.env
scripts/apt-install.sh fonts-comfortaa gettext

# emcc's environment, as scripts/web-deps.sh explains it.
export NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch EMCC_SKIP_SANITY_CHECK=1
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON=/usr/bin/python3

jobs=$(nproc 2>/dev/null || echo 2)
host_tools=()
if [ -f build/velmo_host_tools.cmake ]; then
  # The native build's tools, brought up to date (nothing to do when they are).
  cmake --build build -j"$jobs" --target synth level_check level_report translations >/dev/null
  host_tools=(-DVELMO_HOST_TOOLS="$PWD/build/velmo_host_tools.cmake")
fi
# -O2: quick enough to build on two cores, and small enough to load on a phone. The level
# checks are on unless the options after ours say otherwise.
cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/web-toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" \
  -DCMAKE_PREFIX_PATH="$VELMO_WEB_DEPS" -DCMAKE_FIND_ROOT_PATH="$VELMO_WEB_DEPS" \
  -DVELMO_CHECK_LEVELS=ON -DVELMO_REPORT_LEVELS=ON "${host_tools[@]}" "$@" >/dev/null
cmake --build build-web -j"$jobs"
for f in velmo-pilvex.js velmo-pilvex.wasm; do
  echo "web: build-web/$f $(stat -c %s "build-web/$f") bytes" >&2
done

[ "$serve" = 1 ] || exit 0
command -v node >/dev/null || scripts/apt-install.sh --no-recommends nodejs
echo "web: the game is at http://127.0.0.1:$port/ (Ctrl-C stops)" >&2
exec node tests/web/serve.mjs build-web/site "$port"
