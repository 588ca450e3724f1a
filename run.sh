#!/usr/bin/env bash
# Builds the game (Release) and starts it. Extra arguments go to the game, e.g. ./run.sh --log
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DRS_TESTS=OFF -DRS_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target ropeswing
exec build/release/app/ropeswing "$@"
