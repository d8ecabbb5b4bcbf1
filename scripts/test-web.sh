#!/usr/bin/env bash
# Builds the browser game and plays it in the machine's headless Chromium by touch (the title,
# Play to the tutorial, a level, a reload that keeps the save), saving screenshots in
# build-web/screenshots; then times Level_1 stepped in the page against the native game,
# printed as "ratio web_step <web/native>".
set -euo pipefail
source "$(dirname "$0")/on-error.sh"
cd "$(dirname "$0")/.."
./scripts/build-web.sh > build-web.log 2>&1 || { cat build-web.log; fail "the browser build failed (log above)"; }
tail -n 6 build-web.log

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

# The native figure of the same run: the quickest of five, start-up taken off as in the page.
[ -x build/zeplara ] || ./scripts/build.sh
bench_data=$(mktemp -d)
trap 'rm -rf "$bench_data"' EXIT
# The native figure: the same Level_1 run, the game timing its own frames, the quickest of five.
native=""
for run in 1 2 3 4 5; do
  took=$(./build/zeplara --headless --scene Level_1 --steps 3000 --input web/bench-level1.txt \
      --data "$bench_data/$run" --report-step-time 2>&1 > /dev/null | sed -n 's/^step-time //p') ||
    fail "the native benchmark run failed"
  [ -n "$took" ] || fail "the native benchmark run reported no step time"
  if [ -z "$native" ] || awk -v a="$took" -v b="$native" 'BEGIN { exit !(a < b) }'; then native=$took; fi
done
echo "native_step_ms $native"

node tests/web/smoke.mjs build-web build-web/screenshots "$native"
