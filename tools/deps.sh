#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed.
# As root it installs what is missing; otherwise it prints the one apt-get line to run and fails.
set -euo pipefail
PKGS=(build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev libbox2d-dev libsqlite3-dev
      nlohmann-json3-dev libcairo2-dev libpango1.0-dev fonts-dejavu-core libgtest-dev libgmock-dev
      libbenchmark-dev)
if [ "${RS_WITH_TEST_TOOLS:-0}" = 1 ]; then PKGS+=(xvfb imagemagick); fi
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" = 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -q "${missing[@]}" >/dev/null || { apt-get update -q >/dev/null && apt-get install -y -q "${missing[@]}" >/dev/null; }
else
  echo "Missing packages. Run:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
