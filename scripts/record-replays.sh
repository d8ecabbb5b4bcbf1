#!/usr/bin/env bash
# Records the kept replays in tests/replays/ again with the bot: one won run per scene, seed 1,
# normal difficulty, no upgrades, from a first run. Run it after a change to a level or the tuning
# makes a replay stop winning; never edit a replay by hand.
#   scripts/record-replays.sh [SCENE...]   (default: every scene that has a replay, else the set below)
set -euo pipefail
source "$(dirname "$0")/on-error.sh"
cd "$(dirname "$0")/.."
binary=build/zeplara
[ -x "$binary" ] || { echo "record-replays: build the game first (./scripts/build.sh)" >&2; exit 1; }
scenes=("$@")
if [ ${#scenes[@]} -eq 0 ]; then
  for file in tests/replays/*.txt; do
    [ -e "$file" ] && scenes+=("$(basename "$file" .txt)")
  done
fi
[ ${#scenes[@]} -eq 0 ] && scenes=(Level_1 Tutorial Lab_Crates Lab_Water)
mkdir -p tests/replays
failed=0
for scene in "${scenes[@]}"; do
  won=""
  # A seed the bot loses is passed over for the next: the replay must be a win.
  for seed in 1 2 3 4 5 6 7 8 9 10; do
    out=$(mktemp)
    "$binary" --headless --bot --scene "$scene" --seed "$seed" --steps 12000 --record "$out" > /dev/null 2>&1 || true
    if grep -q '^#@ won-money ' "$out"; then
      mv "$out" "tests/replays/$scene.txt"
      won=$seed
      break
    fi
    rm -f "$out"
  done
  if [ -n "$won" ]; then
    echo "record-replays: $scene won with seed $won ($(grep -c '^[0-9]' "tests/replays/$scene.txt") inputs)"
  else
    echo "record-replays: the bot did not win $scene with seeds 1 to 10" >&2
    failed=1
  fi
done
exit $failed
