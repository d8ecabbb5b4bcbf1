#!/usr/bin/env bash
# Builds the browser game, checks the page's size and plays it in the machine's headless Chromium
# by touch (the title, Play to the tutorial, a level, a reload that keeps the save), saving
# screenshots in build-web/screenshots; then times the heaviest level in a page of its own
# (bench/PageBench.cpp): "ratio web_step" (its logic in the page against the same code native)
# and "ratio web_frame" (its whole frame against a plain SDL draw of the same sprites, both on
# the page's WebGL canvas).
set -euo pipefail
source "$(dirname "$0")/on-error.sh"
cd "$(dirname "$0")/.."
./scripts/build-web.sh > build-web.log 2>&1 || { cat build-web.log; fail "the browser build failed (log above)"; }
tail -n 6 build-web.log

# What a player's browser loads before the title shows.
page_limit=8000000
page_bytes=$(cat build-web/index.html build-web/zeplara.js build-web/zeplara.wasm build-web/zeplara.data | wc -c)
echo "page_bytes $page_bytes ($(awk -v b="$page_bytes" 'BEGIN { printf "%.2f", b / 1000000 }') MB of at most 8)"
[ "$page_bytes" -le "$page_limit" ] || fail "the page is over 8 MB ($page_bytes bytes): index.html, zeplara.js, .wasm and .data"

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
missing=()
for pkg in chromium chromium-driver nodejs; do
  [ "$(dpkg-query -W -f='${Status}' "$pkg" 2> /dev/null)" = "install ok installed" ] || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# puppeteer-core drives the machine's Chromium: it must not fetch a browser of its own.
export PUPPETEER_SKIP_DOWNLOAD=1
if [ ! -d tests/web/node_modules/puppeteer-core ] || [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi

[ -x build/zeplara ] || ./scripts/build.sh
node tests/web/smoke.mjs build-web build-web/screenshots

# The benchmark's page, built beside the game's from the same libraries.
jobs=$(nproc 2> /dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6
export NODE_PATH=/usr/share/nodejs
cmake --build build-web -j"$jobs" --target zeplara-pagebench > build-web.bench.log 2>&1 ||
  { tail -n 40 build-web.bench.log; fail "the benchmark page failed to build (log above)"; }
cp web/pagebench.html build-web/pagebench.html
cmake --build build -j"$jobs" --target zeplara-pagebench > build.bench.log 2>&1 ||
  { tail -n 40 build.bench.log; fail "the native benchmark failed to build (log above)"; }

# Enough frames that two runs of this script agree within a few percent; each figure is the
# median of three runs, native and in the page alike.
STEP_FRAMES=20000
DRAWN_FRAMES=500
RUNS=3
natives=()
for run in $(seq $RUNS); do
  line=$(./build/zeplara-pagebench steps $STEP_FRAMES) || fail "the native benchmark run failed"
  set -- $line
  [ "${1:-}" = level-step ] && [ -n "${3:-}" ] || fail "the native benchmark printed no step time: $line"
  scene=$2
  natives+=("$3")
  echo "native_step_us $3 ($scene, $7 frames; median $4, p90 $5, p99 $6 us)"
done
native=$(printf '%s\n' "${natives[@]}" | sort -g | sed -n "$(((RUNS + 1) / 2))p")
node tests/web/bench.mjs build-web "$scene" $STEP_FRAMES $DRAWN_FRAMES $RUNS "$native"
