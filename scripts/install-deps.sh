#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and benchmarks need; only what is missing.
set -euo pipefail
source "$(dirname "$0")/on-error.sh"

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev
  libmongoc-dev libbson-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fontconfig libfontconfig-dev fonts-dejavu-core
  python3 python3-mockupdb
  xvfb xauth xdotool
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
