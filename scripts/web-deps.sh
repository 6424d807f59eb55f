#!/usr/bin/env bash
# Builds the libraries of the web version for WebAssembly, once: SDL2, SDL2_ttf with
# FreeType, SDL2_mixer (WAV only) and libsodium, from Debian's own source packages with
# Debian's emscripten, plus nlohmann-json's headers. Nothing is downloaded but Debian
# packages. The result is an install prefix (include/, lib/*.a, lib/pkgconfig/) in a cache
# outside the clone, keyed by the versions of emscripten, of the source packages and of
# this recipe, so a second run only checks and is done in seconds.
#
# Usage: scripts/web-deps.sh
#   Prints the prefix on its last line and writes build-web/web-deps.env, which names it
#   and the libraries in link order (shell syntax, to be sourced).
# Environment: VELMO_WEB_DEPS_CACHE  the cache folder
#              (default ${XDG_CACHE_HOME:-$HOME/.cache}/velmo-pilvex/web-deps)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
t_start=$SECONDS
say() { echo "web-deps: $*" >&2; }
die() { say "$*"; exit 1; }

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# --- Debian packages -------------------------------------------------------------------
scripts/apt-install.sh --no-recommends emscripten cmake make pkg-config autoconf automake \
  libtool dpkg-dev xz-utils nlohmann-json3-dev

# --- a deb-src entry for each Debian archive the machine already uses ------------------
# Taken at run time from apt's own view of the configured sources (same URIs, suites and
# components, of origin Debian), so no archive host is written down here.
debian_targets() {
  apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
    'Target-Of: deb' 'Identifier: Packages' 'Origin: Debian' | sort -u
}
targets=$(debian_targets)
if [ -z "$targets" ]; then
  # The origin is known only once the archive's Release file has been fetched.
  $sudo apt-get update -qq
  targets=$(debian_targets)
fi
[ -n "$targets" ] || die "no Debian archive among apt's sources; add one (Types: deb) first"

src_list=/etc/apt/sources.list.d/velmo-pilvex-deb-src.sources
# Source entries configured elsewhere already need no copy of ours.
have_src=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT) $(SOURCESENTRY)' \
             'Target-Of: deb-src' 'Identifier: Sources' | grep -v " $src_list:" | cut -d' ' -f1-3 || true)
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[ -e "$keyring" ] || keyring=""  # then apt's trusted keys hold, as for the binary entries
entries=$(while read -r uri suite comp; do
  grep -qxF "$uri $suite $comp" <<<"$have_src" && continue
  echo "$uri $suite $comp"
done <<<"$targets" | awk -v keyring="$keyring" '
  { key = $1 " " $2; if (!(key in comps)) order[n++] = key; comps[key] = comps[key] " " $3 }
  END {
    for (i = 0; i < n; i++) {
      split(order[i], f, " ")
      printf "%sTypes: deb-src\nURIs: %s\nSuites: %s\nComponents:%s\n", (i ? "\n" : ""), f[1], f[2], comps[order[i]]
      if (keyring != "") printf "Signed-By: %s\n", keyring
    }
  }')
src_changed=0
if [ -n "$entries" ]; then
  entries="# Written by Velmo Pilvex's scripts/web-deps.sh from this machine's Debian entries.
$entries"
  if [ ! -e "$src_list" ] || [ "$(cat "$src_list")" != "$entries" ]; then
    say "adding Debian source entries: $src_list"
    printf '%s\n' "$entries" | $sudo tee "$src_list" >/dev/null
    src_changed=1
  fi
elif [ -e "$src_list" ]; then
  $sudo rm -f "$src_list"  # all of it is configured elsewhere by now
fi
if [ "$src_changed" = 1 ] || ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
  $sudo apt-get update -qq
fi

# --- versions and the cache key --------------------------------------------------------
sources=(libsdl2 libsdl2-ttf libsdl2-mixer freetype libsodium)
declare -A version
dscs=$(apt-get source --print-uris -qq --only-source "${sources[@]}" 2>/dev/null | awk '$2 ~ /\.dsc$/ {print $2}') ||
  die "apt-get source does not know all of: ${sources[*]}"
for p in "${sources[@]}"; do
  v=$(grep -m1 "^${p}_" <<<"$dscs" || true)
  [ -n "$v" ] || die "apt-get source knows no source package '$p'"
  v=${v%.dsc}
  version[$p]=${v#"${p}_"}
done
emscripten_version=$(dpkg-query -W -f='${Version}' emscripten)
# The recipe is the build half of this script (from its "build" heading on) and the
# toolchain file: changing how the libraries are built makes a new key.
recipe=$( (sed -n '/^# --- build/,$p' scripts/web-deps.sh; cat cmake/web-toolchain.cmake) |
         sha256sum | cut -c1-16)
manifest="emscripten $emscripten_version
$(for p in "${sources[@]}"; do echo "$p ${version[$p]}"; done)
nlohmann-json3-dev $(dpkg-query -W -f='${Version}' nlohmann-json3-dev)
recipe $recipe"
em_upstream=${emscripten_version%%[~-]*}
key="emscripten-${em_upstream}-$(sha256sum <<<"$manifest" | cut -c1-16)"
cache=${VELMO_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmo-pilvex/web-deps}
prefix=$cache/$key

write_env() {
  local l=$prefix/lib
  mkdir -p build-web
  cat >build-web/web-deps.env <<EOF
# Written by scripts/web-deps.sh: where the WebAssembly libraries are.
VELMO_WEB_DEPS='$prefix'
VELMO_WEB_DEPS_CFLAGS='-I$prefix/include -I$prefix/include/SDL2'
# In link order. Link them by path: -lSDL2 would switch on emscripten's own SDL port.
VELMO_WEB_DEPS_LIBS='$l/libSDL2_ttf.a $l/libfreetype.a $l/libSDL2_mixer.a $l/libSDL2.a $l/libsodium.a'
# SDL2_mixer's audio needs a few JavaScript library functions at link time.
VELMO_WEB_DEPS_LDFLAGS='-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@$prefix/share/velmo-pilvex/js-library-funcs.json'
EOF
  say "ready: $prefix ($((SECONDS - t_start)) s)"
  echo "$prefix"
}
if [ -e "$prefix/.complete" ]; then write_env; exit 0; fi

# --- build -----------------------------------------------------------------------------
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9  # a second copy waits here, then finds the finished build
if [ -e "$prefix/.complete" ]; then write_env; exit 0; fi
say "building into $prefix"
say "$(tr '\n' ';' <<<"$manifest" | sed 's/;/; /g')"

export NODE_PATH=/usr/share/nodejs         # emcc needs Debian's acorn
export NODE_OPTIONS=--no-experimental-fetch  # emscripten 3.1.6 output breaks under Node's fetch
export EMCC_SKIP_SANITY_CHECK=1            # checked once below, not at every compiler run
# emcc is a Python program: a Python from PATH (pyenv shims, say) costs a tenth of a second
# per compiler run; Debian's own is the one emscripten was packaged for.
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON=/usr/bin/python3
jobs=$(nproc 2>/dev/null || echo 2)
work=$cache/work-$key
rm -rf "$prefix" "$cache"/work-*  # what an interrupted or failed build left
mkdir -p "$prefix/include" "$work/src"

echo 'int main(void) { return 0; }' >"$work/hello.c"
env -u EMCC_SKIP_SANITY_CHECK emcc "$work/hello.c" -o "$work/hello.js" >"$work/hello.log" 2>&1 ||
  { cat "$work/hello.log" >&2; die "emcc cannot build a trivial program"; }

say "fetching the source packages"
(cd "$work/src" && apt-get source -qq --only-source \
   $(for p in "${sources[@]}"; do echo "$p=${version[$p]}"; done)) >"$work/fetch.log" 2>&1 ||
  { tail -n 20 "$work/fetch.log" >&2; die "apt-get source failed"; }
srcdir() {  # the unpacked tree of a source package
  local d
  for d in "$work/src/$1"-*/; do [ -f "$d/debian/changelog" ] && { echo "${d%/}"; return; }; done
  die "no unpacked source for $1"
}

# The build_* functions run as the condition of an `if` (see start below), where set -e
# does not hold, so they chain their steps with &&.
toolchain=$repo/cmake/web-toolchain.cmake
cmake_lib() {  # name source-dir cmake-options...
  local b=$work/build-$1 s=$2
  shift 2
  cmake -S "$s" -B "$b" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" &&
    cmake --build "$b" -j"$jobs" &&
    cmake --install "$b"
}
build_sdl2() {
  # Only what the game uses: no joystick, haptic, sensor or power support, no test programs.
  cmake_lib sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_JOYSTICK=OFF -DSDL_HIDAPI=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
    -DSDL_DISKAUDIO=OFF
}
build_freetype() {
  cmake_lib freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_sdl2_ttf() {
  cmake_lib sdl2-ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF
}
build_sdl2_mixer() {
  # WAV is all the game plays: no decoder libraries, no external music player.
  cmake_lib sdl2-mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=ON
}
build_libsodium() {
  # Debian's tree has no generated configure. Its autogen.sh would also try to download
  # config.guess, so call autoreconf directly.
  local b=$work/build-libsodium s
  s=$(srcdir libsodium) &&
  (cd "$s" && autoreconf -if) &&
  mkdir -p "$b" &&
  (cd "$b" && emconfigure "$s/configure" --prefix="$prefix" \
     --disable-shared --enable-static --disable-asm --without-pthreads --disable-ssp \
     --disable-pie CFLAGS=-O2 &&
   emmake make -j"$jobs" &&
   make install)
}

# Each library builds in its own log, timed; they run side by side where they can.
declare -A pid
start() {
  local name=$1 log=$work/$1.log
  ( t0=$SECONDS
    if "build_${name//-/_}" >"$log" 2>&1; then
      say "$name built in $((SECONDS - t0)) s"
    else
      say "building $name failed; the end of $log:"
      tail -n 30 "$log" >&2
      exit 1
    fi ) &
  pid[$name]=$!
}
failed=0
finish() { wait "${pid[$1]}" || failed=1; }
start sdl2; start freetype; start libsodium
finish sdl2
[ "$failed" = 0 ] && start sdl2-mixer
finish freetype
[ "$failed" = 0 ] && start sdl2-ttf
for name in libsodium sdl2-mixer sdl2-ttf; do [ -n "${pid[$name]:-}" ] && finish "$name"; done
[ "$failed" = 0 ] || die "failed; the logs stay in $work"

cp -r /usr/include/nlohmann "$prefix/include/"
# SDL2_mixer's audio needs these JavaScript library functions at link time. As a file
# (-s...=@FILE) the '$' signs survive any quoting: CMake's link scripts double them.
mkdir -p "$prefix/share/velmo-pilvex"
echo '["$autoResumeAudioContext", "$dynCall"]' >"$prefix/share/velmo-pilvex/js-library-funcs.json"
for lib in libSDL2 libSDL2_ttf libSDL2_mixer libfreetype libsodium; do
  [ -f "$prefix/lib/$lib.a" ] || die "$lib.a was not installed"
done
printf '%s\n' "$manifest" >"$prefix/manifest.txt"
touch "$prefix/.complete"
rm -rf "$work"
say "built in $((SECONDS - t_start)) s on $jobs cores"
write_env
