#!/usr/bin/env bash
# Builds the smoke check of the web libraries into build-web/smoke/ and runs it in headless
# chromium; the screenshot is build-web/smoke/smoke.png.
set -euo pipefail
cd "$(dirname "$0")/../../.."
scripts/web-deps.sh >/dev/null
. build-web/web-deps.env
tests/web/setup.sh

scripts/apt-install.sh fonts-comfortaa
font=/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf

out=build-web/smoke
mkdir -p "$out"
# emcc's environment, as scripts/web-deps.sh explains it.
# shellcheck disable=SC2086  # the variables hold lists of words
NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch EMSDK_PYTHON=/usr/bin/python3 \
  em++ -std=c++20 -O2 -Wall -Wextra $VELMO_WEB_DEPS_CFLAGS tests/web/smoke/smoke.cpp \
  $VELMO_WEB_DEPS_LIBS $VELMO_WEB_DEPS_LDFLAGS -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web \
  --embed-file "$font@/font.ttf" -o "$out/smoke.js"
cp tests/web/smoke/index.html "$out/"
ls -l "$out/smoke.js" "$out/smoke.wasm" | awk '{print "smoke: " $NF " " $5 " bytes"}'
node tests/web/smoke/run.mjs "$out" "$out/smoke.png"
