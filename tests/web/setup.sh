#!/usr/bin/env bash
# Makes the browser tests runnable: Debian's chromium (never a browser download) and the
# pinned playwright-core of package-lock.json in tests/web/node_modules.
set -euo pipefail
cd "$(dirname "$0")"

packages=(chromium)
# Any Node.js with npm on PATH will do; without one, Debian's.
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)
../../scripts/apt-install.sh --no-recommends "${packages[@]}"

# npm ci only when the lock file changed since the last install.
if ! cmp -s package-lock.json node_modules/.velmo-installed-lock 2>/dev/null; then
  npm ci --no-audit --no-fund >&2
  cp package-lock.json node_modules/.velmo-installed-lock
fi
