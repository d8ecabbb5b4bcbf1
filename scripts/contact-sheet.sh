#!/usr/bin/env bash
# Renders every scene of the build list headless after a few seconds of play (the levels played by
# the bot, so tips are closed and the pilot is on its way) and puts the pictures side by side in
# one PNG, each labelled with its scene's name. Needs only the built game and python3 (no imaging
# library: the PNGs are read and written with zlib, the labels drawn from a small built-in font).
#   scripts/contact-sheet.sh [OUT.png] [STEPS]   (default build/contact-sheet.png, 180 steps)
set -euo pipefail
source "$(dirname "$0")/on-error.sh"
cd "$(dirname "$0")/.."
binary=build/zeplara
[ -x "$binary" ] || { echo "contact-sheet: build the game first (./scripts/build.sh)" >&2; exit 1; }
out=${1:-build/contact-sheet.png}
steps=${2:-180}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mapfile -t scenes < <(python3 -c 'import json; [print(s["name"]) for s in json.load(open("content/build.json"))["scenes"]]')
for scene in "${scenes[@]}"; do
  play=()
  case "$scene" in Level_* | Lab_* | Tutorial) play=(--bot) ;; esac
  data="$work/data-$scene"
  mkdir -p "$data"
  if ! "$binary" --headless "${play[@]}" --scene "$scene" --seed 1 --steps "$steps" --data "$data" \
      --window 640x360 --screenshot "$work/$scene.png" > /dev/null 2> "$work/$scene.log"; then
    echo "contact-sheet: $scene did not render (see below)" >&2
    cat "$work/$scene.log" >&2
    exit 1
  fi
done

PYTHONPATH=scripts python3 - "$out" "$work" "${scenes[@]}" <<'PYTHON'
import sys
from pngfile import read_png, write_png

out, work, scenes = sys.argv[1], sys.argv[2], sys.argv[3:]

# 5x7 capitals, digits and the underscore, one row of five bits per line
FONT = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01110 10001 10000 10000 10000 10001 01110", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01110 10001 10000 10111 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "01110 00100 00100 00100 00100 00100 01110", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 11001 10101 10011 10001 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    "_": "00000 00000 00000 00000 00000 00000 11111", " ": "00000 00000 00000 00000 00000 00000 00000",
}

COLUMNS, GAP, LABEL, SCALE = 5, 12, 40, 4
shots = [read_png(f"{work}/{scene}.png") for scene in scenes]
tile_w, tile_h = shots[0][0], shots[0][1]
rows_n = (len(scenes) + COLUMNS - 1) // COLUMNS
width = COLUMNS * tile_w + (COLUMNS + 1) * GAP
height = rows_n * (tile_h + LABEL) + (rows_n + 1) * GAP
sheet = bytearray([28, 30, 38] * width * height)

def put(x, y, rgb):
    if 0 <= x < width and 0 <= y < height:
        sheet[(y * width + x) * 3:(y * width + x) * 3 + 3] = bytes(rgb)

for n, (scene, (w, h, rows)) in enumerate(zip(scenes, shots)):
    left = GAP + (n % COLUMNS) * (tile_w + GAP)
    top = GAP + (n // COLUMNS) * (tile_h + LABEL + GAP)
    for y in range(min(h, tile_h)):
        start = ((top + LABEL + y) * width + left) * 3
        sheet[start:start + min(w, tile_w) * 3] = rows[y][:min(w, tile_w) * 3]
    cursor = left + 4
    for ch in scene.upper():
        glyph = FONT.get(ch, FONT[" "]).split()
        for gy, line in enumerate(glyph):
            for gx, bit in enumerate(line):
                if bit == "1":
                    for dy in range(SCALE):
                        for dx in range(SCALE):
                            put(cursor + gx * SCALE + dx, top + 6 + gy * SCALE + dy, (255, 236, 160))
        cursor += 6 * SCALE
write_png(out, width, height, sheet)
print(f"contact-sheet: {len(scenes)} scenes in {out} ({width}x{height})")
PYTHON
