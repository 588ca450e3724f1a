#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test (unit and end-to-end).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRS_WERROR=ON >/dev/null
cmake --build build/test -j"$(nproc)"
cd build/test && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j"$(nproc)" --timeout 300
