#!/usr/bin/env bash
# What the browser test needs: Debian's Chromium, node with npm, and the test's npm packages in tests/web.
# As root it installs what is missing; otherwise it prints the apt-get line to run and fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
need=()
[ -x /usr/bin/chromium ] || need+=(chromium)
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
command -v python3 >/dev/null || need+=(python3)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" != 0 ]; then echo "Missing packages. Run:"; echo "  sudo apt-get install -y ${need[*]}"; exit 1; fi
  echo "Installing: ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -q "${need[@]}" >/dev/null || { apt-get update -q >/dev/null && apt-get install -y -q "${need[@]}" >/dev/null; }
fi
if [ ! -d tests/web/node_modules/puppeteer-core ] || [ tests/web/package.json -nt tests/web/node_modules ]; then
  (cd tests/web && npm install --no-audit --no-fund --loglevel=error >/dev/null)
  touch tests/web/node_modules
fi
