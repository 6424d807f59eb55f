#!/usr/bin/env bash
# The side-by-side benchmark: the game against the floor, a bare SDL2 window of ours
# (bench/floor/), launched in turns under the same conditions, medians of N launches,
# then a Markdown table of every goal with the machine it ran on.
#
# Conditions: SDL's software renderer, framebuffer acceleration off and SDL's dummy audio
# device (a sound device that needs no sound card) for both programs, in SDL's offscreen
# video driver and in a real X server (Xvfb, installed from Debian when missing).
# How each figure is taken: README.md, "Speed".
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

usage() {
  cat <<'EOF'
usage: scripts/bench.sh [options]
  --runs N      launches of each program per measure, the median is shown (default 7)
  --idle S      seconds over which idle CPU is measured (default 10)
  --no-xvfb     measure in SDL's offscreen video driver only (no X server)
  --no-build    use the programs in build/ as they are
  --out FILE    also write the table to FILE (default build/bench-table.md)
  --keep        keep the folder with every launch's raw figures and logs
  --replays N   also play red 1 N times over in one launch, for the memory's creep
                (300 take about 5 minutes)
  --help        this text
EOF
}

die() {
  echo "bench: $*" >&2
  exit 1
}

runs=7 idle=10 use_xvfb=1 build=1 keep=0 out=build/bench-table.md replays=0
while [ $# -gt 0 ]; do
  case $1 in
    --runs) [[ ${2:-} =~ ^[1-9][0-9]?$ ]] || { echo "bench: --runs needs a whole number from 1 to 99" >&2; exit 2; }; runs=$2; shift ;;
    --idle) [[ ${2:-} =~ ^[1-9][0-9]?$ ]] || { echo "bench: --idle needs whole seconds from 1 to 99" >&2; exit 2; }; idle=$2; shift ;;
    --no-xvfb) use_xvfb=0 ;;
    --no-build) build=0 ;;
    --out) [ -n "${2:-}" ] || { echo "bench: --out needs a file name" >&2; exit 2; }; out=$2; shift ;;
    --keep) keep=1 ;;
    --replays) [[ ${2:-} =~ ^[1-9][0-9]{0,3}$ ]] || { echo "bench: --replays needs a whole number from 1 to 9999" >&2; exit 2; }; replays=$2; shift ;;
    --help | -h) usage; exit 0 ;;
    *) echo "bench: unknown option '$1'" >&2; usage >&2; exit 2 ;;
  esac
  shift
done

# ---------------------------------------------------------------- programs
if [ $build = 1 ]; then
  echo "bench: building (Release) ..." >&2
  scripts/setup.sh build >/dev/null || die "the build failed (run scripts/setup.sh build to see why)"
fi
game=$root/build/velmo-pilvex
floor=$root/build/bench/floor/velmo_floor
runner=$root/build/bench/floor/velmo_bench_run
probe=$root/build/bench/floor/velmo_present_probe.so
gbench=$root/build/velmo_bench
for f in "$game" "$floor" "$runner" "$probe" "$gbench"; do
  [ -e "$f" ] || die "missing $f (build with scripts/setup.sh build; the benchmarks need VELMO_BENCH=ON)"
done
command -v awk >/dev/null || die "awk is missing"

work=$(mktemp -d /tmp/velmo-bench.XXXXXX)
xvfb_pid="" runner_pid=""
cleanup() {
  local rc=$?
  set +e  # a program that ends by the signal sent is no failure of the cleanup
  # A runner that goes takes its program with it.
  [ -n "$runner_pid" ] && kill "$runner_pid" 2>/dev/null && wait "$runner_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  # Kept when asked, and after a failure, for its logs.
  if [ $keep = 1 ] || [ $rc != 0 ]; then echo "bench: raw figures and logs kept in $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# ---------------------------------------------------------------- the X server
display=""
if [ $use_xvfb = 1 ]; then
  if ! command -v Xvfb >/dev/null; then
    echo "bench: no Xvfb here: installing Debian's xvfb (scripts/apt-install.sh xvfb)" >&2
    scripts/apt-install.sh --no-recommends xvfb >&2 || echo "bench: xvfb could not be installed" >&2
  fi
  if command -v Xvfb >/dev/null; then
    # -displayfd: Xvfb picks a free display and names it; -noreset: no reset between clients.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
      [ -s "$work/display" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -s "$work/display" ]; then
      display=":$(head -n1 "$work/display")"
    else
      echo "bench: Xvfb did not start ($(tail -n1 "$work/xvfb.log" 2>/dev/null)): offscreen only" >&2
      kill "$xvfb_pid" 2>/dev/null || true
      xvfb_pid=""
    fi
  else
    echo "bench: no Xvfb: the window measures run in the offscreen driver" >&2
  fi
fi
window=offscreen
[ -n "$display" ] && window=xvfb

# Runs one launch under a condition; the runner's figures go to FILE.
#   launch COND FILE [runner options] -- PROGRAM ARGS...
launch() {
  local cond=$1 file=$2
  shift 2
  local -a env=(SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0)
  if [ "$cond" = xvfb ]; then env+=(SDL_VIDEODRIVER=x11 "DISPLAY=$display"); else env+=(SDL_VIDEODRIVER=offscreen); fi
  # In the background, so that a signal to this script is heard at once, not after the launch.
  env -u DISPLAY "${env[@]}" "$runner" --log "$file.log" "$@" >"$file" 2>>"$file.log" &
  runner_pid=$!
  if ! wait "$runner_pid"; then
    runner_pid=""
    echo "bench: a launch failed: $*" >&2
    tail -n 5 "$file.log" | sed 's/^/  | /' >&2
    exit 1
  fi
  runner_pid=""
}

# A figure from a runner's output: key K, or field F of the Nth sample of KIND, or the time of
# start-up step S.
fig() { awk -v k="$2" '$1 == k { print $2; exit }' "$1"; }
step() { awk -v s="$2" '$1 == "step_ms" && $2 == s { print $3; exit }' "$1"; }
# Appends the start-up steps of a launch to the measure NAME's lists (NAME.init_called, ...).
put_steps() {
  local s
  for s in init_called init_done shown present_called; do put "$1.$s" "$(step "$2" $s)"; done
}
sample() { awk -v kind="$2" -v n="$3" -v f="$4" '$1 == "sample" && $2 == kind && ++i == n { print $f; exit }' "$1"; }
# Appends a value to a measure's list.
put() { echo "$2" >>"$work/m.$1"; }
# CPU % of a core between two samples: ticks, times in ms, ticks a second.
cpu_pct() { awk -v a="$1" -v b="$2" -v ta="$3" -v tb="$4" -v hz="$5" 'BEGIN { printf "%.3f", (b - a) / hz / ((tb - ta) / 1000) * 100 }'; }
# CPU % between samples A and B of one KIND in file F: cpu_between F KIND A B HZ.
cpu_between() { cpu_pct "$(sample "$1" "$2" "$3" 4)" "$(sample "$1" "$2" "$4" 4)" "$(sample "$1" "$2" "$3" 3)" "$(sample "$1" "$2" "$4" 3)" "$5"; }

# ---------------------------------------------------------------- what the game is given
# A progress file, as a player has one (its key is derived at start-up): one level played.
seed=$work/seed
mkdir -p "$seed"
printf 'autoplay\nwait 8\n' | env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  timeout -k 5 120 "$game" --headless --level red 1 --data-dir "$seed" --script - >/dev/null 2>"$work/seed.log" ||
  die "the game could not play its first level headless: $(tail -n1 "$work/seed.log")"
[ -s "$seed/velmo_pilvex.save" ] || die "the game wrote no progress file after its first level"
fresh_data() {
  rm -rf "$work/data"
  cp -a "$seed" "$work/data"
}
# A ball of the tray of red 1, for the drag.
ball=$(printf 'state\n' | env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  timeout -k 5 60 "$game" --headless --level red 1 --data-dir "$work/seed" --script - |
  grep -o '"tray":{"balls":\[{"center":\[[0-9.]*,[0-9.]*' | grep -o '[0-9.]*,[0-9.]*$' | tr ',' ' ') || true
[ -n "$ball" ] || die "no ball found in the tray of red 1 (the state line has changed?)"
read -r bx by <<<"$ball"

settle=3  # seconds after the launch: the opening animation (1.7 s) is over
cat >"$work/drag.txt" <<EOF
wait $settle
state
wait $idle
state
drag $bx $by $bx 200 5
state
quit
EOF
cat >"$work/three.txt" <<'EOF'
wait 3
state
tap jugar
wait 1
tap red
wait 1
tap 1
wait 1
autoplay
wait 8
tap siguiente
wait 1
autoplay
wait 8
tap siguiente
wait 1
autoplay
wait 8
state
quit
EOF

# ---------------------------------------------------------------- the launches, in turns
idle_end=$((settle + idle))
floor_launches() {  # the floor's launches, one of each measure
  local i=$1 f
  f=$work/floor.exit.$i
  launch offscreen "$f" --timeout 30 --probe "$probe" -- "$floor"
  put floor.exit "$(fig "$f" exec_to_exit_ms)"
  put_steps floor.exit "$f"
  for cond in offscreen $([ -n "$display" ] && echo xvfb); do
    f=$work/floor.first.$cond.$i
    launch $cond "$f" --timeout 30 --probe "$probe" --end-at-first-present -- "$floor" --seconds 60
    put floor.first.$cond "$(fig "$f" first_present_ms)"
    put_steps floor.first.$cond "$f"
  done
  f=$work/floor.idle.$i
  launch $window "$f" --timeout $((idle_end + 30)) --probe "$probe" --sample $settle --sample $idle_end \
    --end-after "$idle_end.05" -- "$floor" --seconds 600 --refresh
  put floor.idle "$(cpu_between "$f" at 1 2 "$(fig "$f" clk_tck)")"
  put floor.rss "$(sample "$f" at 1 5)"
  put floor.hwm "$(sample "$f" at 1 6)"
  put floor.anon "$(sample "$f" at 1 9)"
  put floor.file "$(sample "$f" at 1 10)"
  put floor.shmem "$(sample "$f" at 1 11)"
  grep -h '^refresh_hz' "$f.log" | head -n1 | awk '{ print $2 }' >"$work/refresh"
}
game_launches() {  # the game's launches, one of each measure
  local i=$1 f hz
  f=$work/game.exit.$i
  fresh_data
  launch offscreen "$f" --timeout 30 --probe "$probe" -- "$game" --headless --script - --data-dir "$work/data"
  put game.exit "$(fig "$f" exec_to_exit_ms)"
  put_steps game.exit "$f"
  for cond in offscreen $([ -n "$display" ] && echo xvfb); do
    f=$work/game.first.$cond.$i
    fresh_data
    launch $cond "$f" --timeout 30 --probe "$probe" --end-at-first-present -- "$game" --data-dir "$work/data"
    put game.first.$cond "$(fig "$f" first_present_ms)"
    put_steps game.first.$cond "$f"
  done
  f=$work/game.level.first.$i
  fresh_data
  launch $window "$f" --timeout 30 --probe "$probe" --end-at-first-present -- "$game" --level red 1 --data-dir "$work/data"
  put game.level.first "$(fig "$f" first_present_ms)"
  put_steps game.level.first "$f"

  f=$work/game.idle.$i
  fresh_data
  launch $window "$f" --timeout $((idle_end + 30)) --probe "$probe" --sample $settle --sample $idle_end \
    --end-after "$idle_end.05" -- "$game" --data-dir "$work/data"
  hz=$(fig "$f" clk_tck)
  put game.idle "$(cpu_between "$f" at 1 2 "$hz")"
  put game.rss "$(sample "$f" at 1 5)"
  put game.hwm "$(sample "$f" at 1 6)"
  put game.anon "$(sample "$f" at 1 9)"
  put game.file "$(sample "$f" at 1 10)"
  put game.shmem "$(sample "$f" at 1 11)"
  # The opening animation: its frames, from the first present to the last before the rest.
  put game.opening.ms "$(sample "$f" at 1 8)"
  put game.opening.fps "$(awk -v n="$(sample "$f" at 1 7)" -v a="$(fig "$f" first_present_ms)" -v b="$(sample "$f" at 1 8)" \
    'BEGIN { printf "%.2f", (b > a ? (n - 1) / ((b - a) / 1000) : 0) }')"

  # A level with its music: at rest, then a ball dragged for 5 s, on the real clock.
  f=$work/game.drag.$i
  fresh_data
  launch $window "$f" --timeout $((idle_end + 60)) --probe "$probe" --stdin "$work/drag.txt" -- \
    "$game" --real-clock --level red 1 --data-dir "$work/data" --script -
  put game.level.idle "$(cpu_between "$f" line 1 2 "$hz")"
  put game.drag.cpu "$(cpu_between "$f" line 2 3 "$hz")"
  [ "$(sample "$f" line 3 7)" -gt "$(sample "$f" line 2 7)" ] || die "nothing was drawn during the drag (see $f.log)"
  put game.drag.fps "$(awk -v a="$(sample "$f" line 2 7)" -v b="$(sample "$f" line 3 7)" -v ta="$(sample "$f" line 2 3)" \
    -v tb="$(sample "$f" line 3 3)" 'BEGIN { printf "%.2f", (b - a) / ((tb - ta) / 1000) }')"

  # Three levels played through the menus, every frame drawn in the window (virtual clock).
  f=$work/game.three.$i
  fresh_data
  launch $window "$f" --timeout 300 --probe "$probe" --stdin "$work/three.txt" -- "$game" --data-dir "$work/data" --script -
  tail -n1 "$f.log" | grep -q '"label":"red 3".*"screen":"Perder"' || die "the three levels were not played to the end of red 3 (see $f.log)"
  put game.three.rss "$(sample "$f" line 2 5)"
  put game.three.hwm "$(sample "$f" line 2 6)"
  put game.three.anon "$(sample "$f" line 2 9)"
  put game.three.file "$(sample "$f" line 2 10)"
  put game.three.shmem "$(sample "$f" line 2 11)"
}

load_start=$(cut -d' ' -f1 /proc/loadavg)
# The frame costs, in process (Google Benchmark): the CPU time of one frame, as the software
# draw runs on the main thread alone and a busy machine disturbs CPU time less than wall
# time. One launch a round, as the figures differ more from launch to launch than within one.
frame_launch() {
  local i=$1 f=$work/frames.$i.csv b v r w
  timeout -k 5 300 "$gbench" --benchmark_filter='^BM_Frame(Update|UpdateAndDraw)/' --benchmark_format=csv >"$f" 2>"$f.log" ||
    die "the frame benchmarks failed: $(tail -n 3 "$f.log")"
  for b in BM_FrameUpdate/0 BM_FrameUpdate/1 BM_FrameUpdateAndDraw/0 BM_FrameUpdateAndDraw/1 BM_FrameUpdateAndDraw/2; do
    v=$(awk -F, -v n="\"$b\"" '$1 == n {
        if ($9 ~ /true/) { print "bench: " n " failed: " $10 > "/dev/stderr"; exit 1 }
        t = $4; u = $5; gsub(/"/, "", u)
        if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3
        printf "%.5f", t; found = 1 }
      END { if (!found) exit 1 }' "$f") || die "no figure for $b in the frame benchmarks (see $f)"
    put "frame.${b//\//.}" "$v"
  done
  # The frames in a window as in play, software and GL side by side (wall and process CPU).
  [ -n "$display" ] || return 0
  f=$work/window-frames.$i.csv
  env -u DISPLAY VELMO_BENCH_DISPLAY="$display" SDL_AUDIODRIVER=dummy \
    timeout -k 5 300 "$gbench" --benchmark_filter='^BM_FrameInWindow/' --benchmark_format=csv >"$f" 2>"$f.log" ||
    die "the frame benchmarks in a window failed: $(tail -n 3 "$f.log")"
  for r in 0 1; do
    for w in 0 1 2; do
      b="BM_FrameInWindow/$r/$w/process_time/real_time"
      v=$(awk -F, -v n="\"$b\"" '$1 == n {
          if ($9 ~ /true/) { print "bench: " n " failed: " $10 > "/dev/stderr"; exit 1 }
          printf "%.5f %.5f", $3, $4; found = 1 }
        END { if (!found) exit 1 }' "$f") || die "no figure for $b in the frame benchmarks (see $f)"
      put "window.$r.$w.wall" "${v% *}"
      put "window.$r.$w.cpu" "${v#* }"
    done
  done
}

for i in $(seq "$runs"); do
  echo "bench: launch $i of $runs (about $((idle_end * 3 + 50)) s each)" >&2
  # Who goes first alternates, so that a slow drift of the machine falls on both alike.
  if [ $((i % 2)) = 1 ]; then floor_launches "$i"; game_launches "$i"; else game_launches "$i"; floor_launches "$i"; fi
  frame_launch "$i"
done

# The memory's creep: red 1 played to its end and started again, N times in one launch, every
# frame drawn in the window (virtual clock); the memory after the first and after the last.
if [ "$replays" -gt 0 ]; then
  echo "bench: red 1 played $replays times over in one launch" >&2
  {
    echo "wait 1"
    for i in $(seq "$replays"); do
      printf 'autoplay\nwait 6\n'
      { [ "$i" = 1 ] || [ "$i" = "$replays" ]; } && echo state
      printf 'tap reintentar\nwait 1\n'
    done
    echo quit
  } >"$work/replays.txt"
  f=$work/game.replays
  fresh_data
  launch $window "$f" --timeout $((replays * 10 + 60)) --probe "$probe" --stdin "$work/replays.txt" -- \
    "$game" --level red 1 --data-dir "$work/data" --script -
  put game.replays.first "$(sample "$f" line 1 5)"
  put game.replays.last "$(sample "$f" line 2 5)"
  put game.replays.hwm "$(sample "$f" line 2 6)"
fi

# ---------------------------------------------------------------- the table
median() {
  sort -g "$work/m.$1" | awk '{ a[NR] = $1 } END { if (NR == 0) exit 1; print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }'
}
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
num() { awk -v v="$1" -v d="$2" 'BEGIN { if (v ~ /^-?[0-9.]+$/) printf "%.*f", d, v; else printf "—" }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a ~ /^[0-9.]+$/ && b > 0) printf "%.2f", a / b; else printf "—" }'; }
# OK or MISS: value OP limit.
judge() {
  awk -v v="$1" -v op="$2" -v l="$3" 'BEGIN {
    if (v !~ /^[0-9.]+$/) { print "MISS (no figure)"; exit }
    ok = op == "<" ? v < l : v <= l; print ok ? "OK" : "MISS" }'
}

# ---------------------------------------------------------------- the misses
# A line for each goal missed: where the rest goes, from the start-up's steps or the memory's
# parts, and what it would take.
: >"$work/misses"
gap() { awk -v a="$1" -v b="$2" 'BEGIN { if (a ~ /^[0-9.]+$/ && b ~ /^[0-9.]+$/) printf "%+.1f", a - b; else printf "?" }'; }
# Phase lengths of a measure's medians: libraries, SDL_Init, window, drawing, present.
phases() {
  local m=$1 end=$2 i c s p
  i=$(median "$m.init_called") c=$(median "$m.init_done") s=$(median "$m.shown") p=$(median "$m.present_called")
  awk -v i="$i" -v c="$c" -v s="$s" -v p="$p" -v e="$end" 'BEGIN { printf "%s %s %s %s %s", i, c - i, s - c, p - s, e - p }'
}
miss_first() {  # NAME RATIO GOAL FLOOR_MEASURE GAME_MEASURE
  local name=$1 r=$2 goal=$3 fm=$4 gm=$5 f g
  read -r -a f <<<"$(phases "$fm" "$(median "$fm")")"
  read -r -a g <<<"$(phases "$gm" "$(median "$gm")")"
  local names=("libraries" "SDL_Init" "the window's set-up" "the first frame's drawing" "its present")
  local remedies=(
    "SDL2_ttf's libraries (HarfBuzz, GLib, FreeType, PNG, Brotli) loaded on a helper after SDL_Init, or a text library without them"
    "a smaller process for SDL's X11 set-up to start in (no thread runs before it; what is left is the binding and page faults of the larger program and SDL2_ttf's libraries)"
    "the sound device opened after the first present"
    "the first screen's texts measured with fewer fonts, its largest pictures (the main menu's blobs, the board's panel) painted smaller and scaled"
    "nothing the game can do: the floor's present is the same")
  local worst=0 k text="" over
  for k in 0 1 2 3 4; do
    text+="${names[$k]} $(gap "${g[$k]}" "${f[$k]}"), "
    awk -v a="${g[$k]}" -v b="${f[$k]}" -v c="${g[$worst]}" -v d="${f[$worst]}" 'BEGIN { exit !(a - b > c - d) }' && worst=$k
  done
  over=$(awk -v r="$r" -v goal="$goal" -v fl="$(median "$fm")" 'BEGIN { printf "%.1f", (r - goal) * fl }')
  echo "- MISS $name: $r × the floor, $over ms over its goal of $goal ×. The game's ms over the floor's, step by step:" \
    "${text%, }. The most in ${names[$worst]}; it would take: ${remedies[$worst]}." >>"$work/misses"
}
miss_exit() {
  local r=$1 f g
  read -r -a f <<<"$(phases floor.exit "$(median floor.exit)")"
  read -r -a g <<<"$(phases game.exit "$(median game.exit)")"
  local rest_game rest_floor
  rest_game=$(awk -v a="$(median game.exit)" -v b="$(median game.exit.init_done)" 'BEGIN { print a - b }')
  rest_floor=$(awk -v a="$(median floor.exit)" -v b="$(median floor.exit.init_done)" 'BEGIN { print a - b }')
  echo "- MISS exec to exit, headless: $r × the floor. The game's ms over the floor's: libraries $(gap "${g[0]}" "${f[0]}")," \
    "SDL_Init $(gap "${g[1]}" "${f[1]}"); from SDL ready to the end (the first screen made, the progress file read, the" \
    "game's objects and SDL taken down) $(num "$rest_game" 1) ms, the floor's $(num "$rest_floor" 1). It would take: less of the" \
    "game's own set-up before the first screen (the catalogue, the layouts, the fonts opened to fit the first screen's texts)," \
    "and SDL2_ttf's libraries loaded only when a text is first measured." >>"$work/misses"
}
miss_memory() {  # NAME KB GOAL_MIB MEASURE
  local name=$1 kb=$2 goal=$3 m=$4
  echo "- MISS $name: $(mib "$kb") MiB, goal $goal. Its parts against the floor's at rest: anonymous $(mib "$(median $m.anon)")" \
    "($(mib "$(median floor.anon)"); the game's heap: the screen's textures, painted pictures and glyphs, the open fonts, the" \
    "sounds played, the workers' stacks), file-backed $(mib "$(median $m.file)") ($(mib "$(median floor.file)"); the game's" \
    "program with its fonts and levels, SDL2_ttf's libraries), shared $(mib "$(median $m.shmem)") ($(mib "$(median floor.shmem)");" \
    "the window's picture). It would take: the painted pictures and glyph pixels let go of once their textures are made," \
    "fewer fonts kept open, and a text library without HarfBuzz and GLib." >>"$work/misses"
}

where_window=$([ "$window" = xvfb ] && echo "Xvfb window" || echo "offscreen window")
refresh=$(cat "$work/refresh" 2>/dev/null || true) refresh_note="the display's refresh"
[[ $refresh =~ ^[1-9][0-9]*$ ]] || refresh=60 refresh_note="refresh unknown"
first_cond=$([ -n "$display" ] && echo xvfb || echo offscreen)

{
  cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
  dri=$([ -e /dev/dri ] && echo "/dev/dri present" || echo "no /dev/dri (no GPU)")
  commit=$(git rev-parse --short HEAD 2>/dev/null || echo "?")
  git diff --quiet HEAD 2>/dev/null || commit="$commit + changes"
  echo "Machine: ${cpu:-unknown CPU}, $(nproc) cores, Linux $(uname -r), $dri; SDL $(pkg-config --modversion sdl2 2>/dev/null || echo '?')," \
    "$([ -n "$display" ] && echo "Xvfb $(dpkg-query -W -f='${Version}' xvfb 2>/dev/null)" || echo "no X server")."
  echo "Medians of $runs launches each, floor and game in turns; idle over $idle s; load average $load_start at the start," \
    "$(cut -d' ' -f1 /proc/loadavg) at the end; $(date -u +%Y-%m-%d), commit $commit."
  if [ "$window" = offscreen ]; then
    echo "No X server: the window figures come from SDL's offscreen driver, where SDL waits for events by polling" \
      "every millisecond, so idle CPU there is SDL's own, for both programs."
  fi
  echo
  echo "| measure | where | floor | Velmo Pilvex | × floor | goal | |"
  echo "|---|---|---:|---:|---:|---|---|"
  row() { echo "| $1 | $2 | $3 | $4 | $5 | $6 | $7 |"; }

  for cond in xvfb offscreen; do
    [ -s "$work/m.floor.first.$cond" ] || continue
    fl=$(median floor.first.$cond) ga=$(median game.first.$cond) r=$(ratio "$ga" "$fl")
    label=$([ $cond = xvfb ] && echo "Xvfb window" || echo "offscreen window")
    if [ $cond = "$first_cond" ]; then
      verdict=$(judge "$r" "<=" 1.30)
      row "first painted frame, ms" "$label" "$(num "$fl" 1)" "$(num "$ga" 1)" "$r" "≤ 1.30 × floor" "$verdict"
      [ "$verdict" = OK ] || miss_first "first painted frame, main menu" "$r" 1.30 floor.first.$cond game.first.$cond
    else
      row "first painted frame, ms" "$label" "$(num "$fl" 1)" "$(num "$ga" 1)" "$r" "(judged under Xvfb)" "info"
    fi
  done
  fl=$(median floor.first.$first_cond) ga=$(median game.level.first) r=$(ratio "$ga" "$fl") verdict=$(judge "$r" "<=" 1.40)
  row "first painted frame, \`--level red 1\`, ms" "$where_window" "$(num "$fl" 1)" "$(num "$ga" 1)" "$r" "≤ 1.40 × floor" "$verdict"
  [ "$verdict" = OK ] || miss_first "first painted frame, \`--level red 1\`" "$r" 1.40 floor.first.$first_cond game.level.first
  fl=$(median floor.exit) ga=$(median game.exit) r=$(ratio "$ga" "$fl") verdict=$(judge "$r" "<=" 1.50)
  row "exec to exit, headless, ms" "offscreen" "$(num "$fl" 1)" "$(num "$ga" 1)" "$r" "≤ 1.50 × floor" "$verdict"
  [ "$verdict" = OK ] || miss_exit "$r"

  fl=$(median floor.rss) ga=$(median game.rss) verdict=$(judge "$(mib "$ga")" "<=" 18)
  row "RSS, main menu, MiB" "$where_window" "$(mib "$fl")" "$(mib "$ga")" "$(ratio "$ga" "$fl")" "≤ 18" "$verdict"
  [ "$verdict" = OK ] || miss_memory "RSS, main menu" "$ga" 18 game
  fl=$(median floor.hwm) ga=$(median game.hwm)
  row "peak RSS, main menu, MiB" "$where_window" "$(mib "$fl")" "$(mib "$ga")" "$(ratio "$ga" "$fl")" "—" "info"
  fl=$(median floor.rss) ga=$(median game.three.rss) verdict=$(judge "$(mib "$ga")" "<=" 30)
  row "RSS after 3 levels played, MiB" "$where_window" "$(mib "$fl")" "$(mib "$ga")" "$(ratio "$ga" "$fl")" "≤ 30" "$verdict"
  [ "$verdict" = OK ] || miss_memory "RSS after 3 levels played" "$ga" 30 game.three
  fl=$(median floor.hwm) ga=$(median game.three.hwm) verdict=$(judge "$(mib "$ga")" "<=" 34)
  row "peak RSS after 3 levels played, MiB" "$where_window" "$(mib "$fl")" "$(mib "$ga")" "$(ratio "$ga" "$fl")" "≤ 34" "$verdict"
  [ "$verdict" = OK ] || miss_memory "peak RSS after 3 levels played" "$ga" 34 game.three

  if [ -s "$work/m.game.replays.last" ]; then
    first=$(median game.replays.first) last=$(median game.replays.last)
    row "RSS after red 1 played once / $replays times in one launch, MiB" "$where_window" "—" "$(mib "$first") / $(mib "$last")" "—" \
      "flat (≤ +1 MiB)" "$(judge "$(awk -v a="$last" -v b="$first" 'BEGIN { printf "%.0f", a - b }')" "<=" 1024)"
    row "peak RSS over the $replays plays, MiB" "$where_window" "—" "$(mib "$(median game.replays.hwm)")" "—" "—" "info"
  fi
  fl=$(median floor.idle) ga=$(median game.idle)
  row "idle CPU, main menu, % of a core" "$where_window" "$(num "$fl" 1)" "$(num "$ga" 1)" "—" "0.0" "$(judge "$(num "$ga" 1)" "<=" 0)"
  ga=$(median game.level.idle)
  row "idle CPU, level with music, % of a core" "$where_window" "$(num "$fl" 1)" "$(num "$ga" 1)" "—" "— (music plays)" "info"
  # A frame rate is judged with 1 % to spare for the clock's granularity.
  fps_limit=$(awk -v r="$refresh" 'BEGIN { print r * 1.01 }')
  ga=$(median game.opening.fps)
  row "frames a second, main menu's opening (until $(num "$(median game.opening.ms)" 0) ms)" "$where_window" "—" "$(num "$ga" 1)" "—" \
    "≤ $refresh ($refresh_note)" "$(judge "$ga" "<=" "$fps_limit")"
  ga=$(median game.drag.fps)
  row "frames a second, 5 s drag" "$where_window" "—" "$(num "$ga" 1)" "—" "≤ $refresh ($refresh_note)" "$(judge "$ga" "<=" "$fps_limit")"
  ga=$(median game.drag.cpu)
  row "CPU during a 5 s drag, % of a core" "$where_window" "—" "$(num "$ga" 1)" "—" "≤ 30" "$(judge "$(num "$ga" 1)" "<=" 30)"

  for s in "0:main menu at rest" "1:game at rest"; do
    t=$(median "frame.BM_FrameUpdate.${s%%:*}")
    row "update, ${s#*:}, ms" "in process" "—" "$(num "$t" 4)" "—" "< 0.1" "$(judge "$t" "<" 0.1)"
  done
  for s in "0:main menu at rest:4" "1:game at rest:4" "2:busiest frame (16 balls, 1 dragged with its trail, 20 pop-ups):8"; do
    id=${s%%:*} rest=${s#*:} limit=${s##*:}
    t=$(median "frame.BM_FrameUpdateAndDraw.$id")
    row "update + software draw, ${rest%:*}, ms" "in process, 720 × 1280" "—" "$(num "$t" 2)" "—" "≤ $limit" "$(judge "$t" "<=" "$limit")"
  done
  if [ -s "$work/m.window.0.0.wall" ]; then
    for s in "0:main menu at rest" "1:game at rest" "2:busiest frame"; do
      id=${s%%:*}
      for r in "0:software" "1:GL (Mesa's llvmpipe, asked for by name)"; do
        row "update + draw + present, ${s#*:}, ms (CPU of all threads)" "Xvfb window 540 × 960, ${r#*:}" "—" \
          "$(num "$(median "window.${r%%:*}.$id.wall")" 2) ($(num "$(median "window.${r%%:*}.$id.cpu")" 2))" "—" "—" "info"
      done
    done
  fi

  if [ -s "$work/m.game.first.$first_cond.shown" ]; then
    echo
    echo "Where the time goes, ms from exec to each step of the start-up (medians; the steps as the present probe sees them):"
    echo
    echo "| step | floor | main menu | \`--level red 1\` | floor, headless exit | game, headless exit |"
    echo "|---|---:|---:|---:|---:|---:|"
    for st in "init_called:libraries loaded (SDL_Init called)" "init_done:SDL ready (SDL_Init returned)" \
      "shown:window shown" "present_called:first frame drawn (its present called)"; do
      k=${st%%:*}
      echo "| ${st#*:} | $(num "$(median floor.first.$first_cond.$k 2>/dev/null || echo -)" 1) | $(num "$(median game.first.$first_cond.$k 2>/dev/null || echo -)" 1) |" \
        "$(num "$(median game.level.first.$k 2>/dev/null || echo -)" 1) | $(num "$(median floor.exit.$k 2>/dev/null || echo -)" 1) |" \
        "$(num "$(median game.exit.$k 2>/dev/null || echo -)" 1) |"
    done
    echo "| first frame on the X server (present returned) / exit | $(num "$(median floor.first.$first_cond)" 1) | $(num "$(median game.first.$first_cond)" 1) |" \
      "$(num "$(median game.level.first)" 1) | $(num "$(median floor.exit)" 1) | $(num "$(median game.exit)" 1) |"
  fi
  if [ -s "$work/misses" ]; then
    echo
    echo "Where each miss stands:"
    echo
    cat "$work/misses"
  fi
} >"$work/table.md"

mkdir -p "$(dirname "$out")"
cp "$work/table.md" "$out"
cat "$work/table.md"
echo "bench: table also in $out" >&2
