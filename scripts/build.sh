#!/usr/bin/env bash
# Installs what is missing, then configures and builds the game, tests and benchmarks in build/
# (optimised; CMakeLists.txt keeps the assertions on).
set -euo pipefail
source "$(dirname "$0")/on-error.sh"
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "$@" > build.configure.log 2>&1 ||
  { cat build.configure.log; fail "configuring build/ failed (log above)"; }
cmake --build build -j"$jobs"
