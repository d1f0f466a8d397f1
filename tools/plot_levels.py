#!/usr/bin/env python3
"""Draws the catalogue's difficulty curve from a headless bot run: one bar per level, its height the
simulated seconds the bot took, with a line at the 300 s limit and the hole count as a dark mark.

    build/release/tessera --headless --autoplay --levels 74 --seconds 30000 --data-dir D > run.txt
    python3 tools/plot_levels.py run.txt levels.png
"""
import re
import sys
import os

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngwrite import rgba8  # noqa: E402

LINE = re.compile(r"^level=(\d+) holes=(\d+) fills=\d+ sim_s=([\d.]+)")


def read(path):
    levels = []
    for line in open(path, encoding="utf-8"):
        m = LINE.match(line)
        if m:
            levels.append((int(m.group(1)), int(m.group(2)), float(m.group(3))))
    return levels


def plot(levels, limit=300.0, bar=8, gap=2, height=320, margin=10):
    top = max([limit * 1.1] + [s for _, _, s in levels])
    most_holes = max(h for _, h, _ in levels)
    width = margin * 2 + len(levels) * (bar + gap)
    back, bars, over, holes, rule = (255, 255, 255, 255), (66, 133, 244, 255), (229, 57, 53, 255), \
        (33, 33, 33, 255), (251, 140, 0, 255)
    px = [[back] * width for _ in range(height + 2 * margin)]

    def y_of(value, scale):
        return margin + height - int(round(value / scale * height))

    for i, (_, h, s) in enumerate(levels):
        x0 = margin + i * (bar + gap)
        for y in range(y_of(s, top), margin + height):
            for x in range(x0, x0 + bar):
                px[y][x] = over if s > limit else bars
        # The hole count, on a scale of its own (the most holes at four fifths of the height).
        yh = y_of(h, most_holes / 0.8)
        for y in (yh, yh + 1):
            for x in range(x0, x0 + bar):
                px[min(y, margin + height - 1)][x] = holes
    for x in range(margin, width - margin):
        px[y_of(limit, top)][x] = rule
    return rgba8(width, len(px), px)


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: plot_levels.py RUN_OUTPUT.txt OUT.png")
    levels = read(sys.argv[1])
    if not levels:
        raise SystemExit(f"{sys.argv[1]}: no level= lines")
    with open(sys.argv[2], "wb") as out:
        out.write(plot(levels))
    print(f"{sys.argv[2]}: {len(levels)} levels, at most {max(s for _, _, s in levels):.0f} s")


if __name__ == "__main__":
    main()
