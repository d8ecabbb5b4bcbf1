#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Extra arguments go to the game.
set -euo pipefail
source "$(dirname "$0")/on-error.sh"
cd "$(dirname "$0")/.."
./scripts/build.sh
exec ./build/zeplara "$@"
