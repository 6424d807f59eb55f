#!/usr/bin/env bash
# Measures the web version (a benchmark, not a test): the pinned Lighthouse 12.2.3 on
# Debian's chromium, mobile, 3 runs, and the first visit's bytes and the renderer's CPU at
# rest and in a hidden tab (bench/web_bench.mjs). Prints the table of every goal, also
# written to build-web/web-bench-table.md; the reports stay in build-web/web-bench/.
# Usage: scripts/web-bench.sh [--runs N] [--no-build]
#   --runs N    Lighthouse runs (default 3)
#   --no-build  measure build-web/site as it is
# Lighthouse is installed once from the npm registry (npm i -E lighthouse@12.2.3) into
# ${XDG_CACHE_HOME:-~/.cache}/velmo-pilvex/lighthouse-12.2.3, outside the clone.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=3
build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=${2:?--runs needs a number}; shift 2 ;;
    --no-build) build=0; shift ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web-bench: unknown option '$1'" >&2; exit 2 ;;
  esac
done

[ "$build" = 1 ] && scripts/web.sh --no-serve
[ -f build-web/site.json ] || { echo "web-bench: no site in build-web/ (run without --no-build)" >&2; exit 1; }
tests/web/setup.sh

lighthouse_version=12.2.3
lh_dir=${XDG_CACHE_HOME:-$HOME/.cache}/velmo-pilvex/lighthouse-$lighthouse_version
lh=$lh_dir/node_modules/.bin/lighthouse
if [ ! -x "$lh" ]; then
  mkdir -p "$lh_dir"
  # Lighthouse 13 needs a newer Node.js than Debian's; this one runs on it.
  (cd "$lh_dir" && npm i -E --no-audit --no-fund --prefix . "lighthouse@$lighthouse_version" >&2)
fi
exec node bench/web_bench.mjs build-web "$lh" "$runs"
