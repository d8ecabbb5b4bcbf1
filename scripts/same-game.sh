#!/usr/bin/env bash
# Plays every scene of the build list headless (1,500 steps, seeds 1-3) with two builds of the
# game on the same content and says whether their summaries match byte for byte. A change that
# only moves code around must leave the game the same: run this with the build from before it.
#   scripts/same-game.sh OLD_BUILD_DIR NEW_BUILD_DIR [CONTENT_DIR]
set -euo pipefail
source "$(dirname "$0")/on-error.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 2 ] || { echo "usage: $0 OLD_BUILD_DIR NEW_BUILD_DIR [CONTENT_DIR]" >&2; exit 2; }
old=$1/zeplara new=$2/zeplara content=${3:-$root/content}
for binary in "$old" "$new"; do [ -x "$binary" ] || fail "no game program at $binary"; done
[ -f "$content/build.json" ] || fail "no build list at $content/build.json"

scenes=$(python3 -c 'import json,sys; print("\n".join(s["name"] for s in json.load(open(sys.argv[1]))["scenes"]))' \
  "$content/build.json")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
jobs=()
for scene in $scenes; do
  for seed in 1 2 3; do jobs+=("$scene $seed"); done
done
# One line a run; a run that fails leaves its exit status in its summary's place.
for job in "${jobs[@]}"; do
  set -- $job
  for side in old new; do
    binary=$old; [ "$side" = new ] && binary=$new
    printf '"%s" --headless --content "%s" --scene %s --steps 1500 --seed %s --summary "%s" >/dev/null 2>&1 || echo "exit $?" >> "%s"\n' \
      "$binary" "$content" "$1" "$2" "$out/$side-$1-$2.json" "$out/$side-$1-$2.json"
  done
done > "$out/runs"
xargs -P "$(nproc)" -d '\n' -n 1 sh -c < "$out/runs"
differ=0
for job in "${jobs[@]}"; do
  set -- $job
  if ! cmp -s "$out/old-$1-$2.json" "$out/new-$1-$2.json"; then
    echo "differs: $1 seed $2"
    diff <(tr , '\n' < "$out/old-$1-$2.json") <(tr , '\n' < "$out/new-$1-$2.json") | head -8 || true
    differ=$((differ + 1))
  fi
done
echo "same-game: ${#jobs[@]} summaries compared, $differ differ"
[ "$differ" -eq 0 ]
