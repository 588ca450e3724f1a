#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test (unit and end-to-end).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRS_WERROR=ON >/dev/null
cmake --build build/test -j"$(nproc)"
(cd build/test && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j"$(nproc)" --timeout 300)
# The browser build and its test in headless Chromium, where those tools are installed (tools/web/test_deps.sh).
if command -v emcc >/dev/null && [ -x /usr/bin/chromium ] && [ -d tests/web/node_modules/puppeteer-core ]; then
  tools/web/browser_test.sh build/test
else
  echo "browser test skipped: it needs emscripten, chromium and the npm packages of tests/web (tools/web/test_deps.sh)"
fi
