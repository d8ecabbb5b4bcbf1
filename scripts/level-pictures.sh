#!/usr/bin/env bash
# Makes each level's picture in the level-select popup from its own screenshot: every level is
# played headless for a moment with the HUD switched off, shot at 16:9 and turned into an SVG
# mosaic (content/sprites/level_picture_N.svg), which the popup's level sprites name.
# Usage: scripts/level-pictures.sh [build/zeplara] [steps]
set -euo pipefail
source "$(dirname "$0")/on-error.sh"
cd "$(dirname "$0")/.."
BIN=${1:-build/zeplara}
STEPS=${2:-160}
[ -x "$BIN" ] || { echo "level-pictures: no game at $BIN (build it first)" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# A copy of the content whose level HUD is hidden, so the pictures show the arena alone.
cp -r content "$WORK/content"
python3 - "$WORK/content/templates/LevelController.json" <<'EOF'
import json, sys
path = sys.argv[1]
data = json.load(open(path))
for child in data["object"]["children"]:
    if child["name"] == "HUD":
        child["active"] = False
json.dump(data, open(path, "w"), indent=2)
EOF

for n in $(seq 1 15); do
    "$BIN" --headless --content "$WORK/content" --scene "Level_$n" --steps "$STEPS" --window 1280x720 \
        --data "$WORK/data$n" --screenshot "$WORK/Level_$n.png" >/dev/null 2>"$WORK/log$n" ||
        { echo "level-pictures: Level_$n did not run:" >&2; cat "$WORK/log$n" >&2; exit 1; }
    python3 scripts/mosaic.py "$WORK/Level_$n.png" "content/sprites/level_picture_$n.svg" 160 90
done

# The popup's sprite objects name the pictures.
python3 - content/scenes/SelectLevel.json <<'EOF'
import json, sys
path = sys.argv[1]
data = json.load(open(path))
for root in data["objects"]:
    if root["name"] != "Sprites":
        continue
    for child in root["children"]:
        name = child["name"]
        if name.startswith("Level_"):
            for component in child["components"]:
                if component["type"] == "UIImage":
                    component["sprite"] = "level_picture_" + name[len("Level_"):]
with open(path, "w") as f:
    json.dump(data, f, indent=2)
    f.write("\n")
EOF
echo "level-pictures: wrote content/sprites/level_picture_1..15.svg"
