#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, then the browser build in headless Chromium.
set -euo pipefail
source "$(dirname "$0")/on-error.sh"
cd "$(dirname "$0")/.."
./scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4

# Window tests need a display; give them a virtual one when there is none.
run_ctest() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
    xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir "$1" --output-on-failure -j"$jobs"
  else
    ctest --test-dir "$1" --output-on-failure -j"$jobs"
  fi
}

echo "== tests =="
run_ctest build

echo "== tests with sanitizers =="
# The engine, state, services and gameplay suites; rendering and audio live mostly in system
# libraries, and leaving them out keeps the whole run within its time on two cores. This build
# compiles the sources in batches (the normal build above still compiles every file on its own),
# which halves its compile time.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1" -DZEPLARA_SANITIZE=ON \
  -DZEPLARA_BENCH=OFF "-DZEPLARA_TEST_SUITES=engine;core;state;services;gameplay;menus" \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 \
  > build-sanitize.configure.log 2>&1 ||
  { cat build-sanitize.configure.log; fail "configuring build-sanitize/ failed (log above)"; }
cmake --build build-sanitize -j"$(nproc 2>/dev/null || echo 2)"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 run_ctest build-sanitize

echo "== browser build in headless Chromium =="
# Its libraries are built once per machine (minutes) and cached outside the clone.
./scripts/test-web.sh
echo "All tests passed."
