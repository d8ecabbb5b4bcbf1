#!/usr/bin/env python3
"""Turns a PNG picture into a small SVG of coloured rectangles (the sprites are SVGs).

The picture is first shrunk to W x H cells, each the average of the pixels it covers.

Colours are rounded to 4 bits a channel so that runs of sky and ground merge: runs of one
colour in a row become one rectangle, and a run that repeats exactly in the rows below grows
down instead of starting again. Usage: mosaic.py IN.png OUT.svg W H
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngfile import read_png  # noqa: E402


def main():
    full_width, full_height, rows = read_png(sys.argv[1])
    pixels = b"".join(rows)
    width, height = int(sys.argv[3]), int(sys.argv[4])
    cells = {}
    for y in range(height):
        y0, y1 = y * full_height // height, (y + 1) * full_height // height
        for x in range(width):
            x0, x1 = x * full_width // width, (x + 1) * full_width // width
            total = [0, 0, 0]
            for py in range(y0, y1):
                row = (py * full_width) * 3
                for px in range(x0, x1):
                    k = row + px * 3
                    total[0] += pixels[k]
                    total[1] += pixels[k + 1]
                    total[2] += pixels[k + 2]
            n = max(1, (y1 - y0) * (x1 - x0))
            cells[(x, y)] = "#%x%x%x" % tuple(min(15, (t // n + 8) // 17) for t in total)

    def colour(x, y):
        return cells[(x, y)]

    rects = []
    open_runs = {}
    for y in range(height):
        runs = []
        x = 0
        while x < width:
            c = colour(x, y)
            end = x + 1
            while end < width and colour(end, y) == c:
                end += 1
            runs.append((x, end - x, c))
            x = end
        next_open = {}
        for run in runs:
            if run in open_runs:
                rect = open_runs[run]
                rect[3] += 1
            else:
                rect = [run[0], y, run[1], 1, run[2]]
                rects.append(rect)
            next_open[run] = rect
        open_runs = next_open
    body = "".join(f'<rect x="{x}" y="{y}" width="{w + 0.04:g}" height="{h + 0.04:g}" fill="{c}"/>' for x, y, w, h, c in rects)
    with open(sys.argv[2], "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width * 4}" height="{height * 4}" '
                f'viewBox="0 0 {width} {height}" shape-rendering="crispEdges">\n{body}\n</svg>\n')


if __name__ == "__main__":
    main()
