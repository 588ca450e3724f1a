#!/usr/bin/env bash
# Builds the page and plays it in headless Chromium (tests/web/page_test.mjs).
#   tools/web/browser_test.sh [native build folder]   (the folder whose generated art and sound the page packs)
# Its screenshots and frame figures land in build/web/page-test. The page is built with warnings as errors: its
# compiler (emscripten's clang) warns of things the native GCC build does not.
set -euo pipefail
cd "$(dirname "$0")/../.."
RS_WERROR=ON RS_NATIVE_BUILD=${1:-${RS_NATIVE_BUILD:-build/web-native}} ./web.sh
node tests/web/page_test.mjs build/web/page build/web/page-test
