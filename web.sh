#!/usr/bin/env bash
# Builds the game for the browser into build/web/page (index.html, ropeswing.js/.wasm/.data).
#   ./web.sh          build the page
#   ./web.sh serve    build it, then serve it on http://127.0.0.1:8080/ (PORT=... to change)
# RS_NATIVE_BUILD names a native build folder to take the generated art and sound from (default build/web-native).
# RS_WERROR=ON makes the page's compile warnings errors (the browser test, and so CI, builds it so).
set -euo pipefail
cd "$(dirname "$0")"
JOBS=${RS_JOBS:-$(nproc)}
NATIVE=${RS_NATIVE_BUILD:-build/web-native}
tools/deps.sh
tools/web/deps.sh
# The art and sound generators run natively; their output is packed into the page's data.
if [ ! -f "$NATIVE/CMakeCache.txt" ]; then
  cmake -S . -B "$NATIVE" -DCMAKE_BUILD_TYPE=Release -DRS_TESTS=OFF -DRS_BENCH=OFF >/dev/null
fi
cmake --build "$NATIVE" -j"$JOBS" --target web_res
emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DRS_WERROR="${RS_WERROR:-OFF}" \
  -DRS_WEB_RES="$(cd "$NATIVE" && pwd)/web-res" >/dev/null
cmake --build build/web -j"$JOBS" --target ropeswing
echo "page: build/web/page (wasm $(du -h build/web/page/ropeswing.wasm | cut -f1), data $(du -h build/web/page/ropeswing.data | cut -f1))"
if [ "${1:-}" = serve ]; then
  PORT=${PORT:-8080}
  echo "serving on http://127.0.0.1:$PORT/"
  exec python3 -m http.server "$PORT" --bind 127.0.0.1 --directory build/web/page
fi
