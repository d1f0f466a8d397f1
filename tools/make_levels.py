#!/usr/bin/env python3
"""Writes the level catalogue: assets/levels/<nn>_<name>.png from tools/level_art.txt and a few
drawn by code (circles and rings), the picture-kind heap's assets/levels/SourcePatterns/Image1.png,
and the catalogue with its play order (easiest first) into assets/data/level.json.

Run from anywhere: python3 tools/make_levels.py
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from pngwrite import rgba8  # noqa: E402

ROOT = os.path.dirname(HERE)
LEVELS = os.path.join(ROOT, "assets", "levels")
DATA = os.path.join(ROOT, "assets", "data", "level.json")

PALETTE = {
    "K": "212121", "W": "FAFAFA", "R": "E53935", "r": "B71C1C", "P": "F48FB1", "O": "FB8C00",
    "Y": "FDD835", "y": "F9A825", "G": "43A047", "g": "1B5E20", "L": "9CCC65", "B": "1E88E5",
    "b": "0D47A1", "C": "4DD0E1", "c": "B2EBF2", "N": "6D4C41", "n": "A1887F", "S": "9E9E9E",
    "s": "616161", "V": "8E24AA", "v": "CE93D8", "T": "FFCC80",
    # translucent
    "w": "FFFFFFA0", "q": "80DEEA99", "h": "ECEFF170",
}
# Per-picture recolouring, where a letter means something else in one picture.
RECOLOUR = {"invader": {"K": "66BB6A"}}


def rgba(hex_text):
    h = hex_text if len(hex_text) == 8 else hex_text + "FF"
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4, 6))


CLEAR = (0, 0, 0, 0)


def parse_art(path):
    pictures, name, rows = [], None, []
    for raw in open(path, encoding="utf-8"):
        line = raw.rstrip("\n")
        if line.startswith("#"):
            continue
        if line.startswith("= "):
            if name:
                pictures.append((name, rows))
            name, rows = line[2:].strip(), []
        elif line.strip() and name:
            rows.append(line.rstrip().replace(" ", "."))
    if name:
        pictures.append((name, rows))
    out = []
    for name, rows in pictures:
        width = max(len(r) for r in rows)
        bad = [i for i, r in enumerate(rows) if len(r) != width]
        if bad:
            raise SystemExit(f"{name}: rows {bad} are not {width} wide")
        colours = dict(PALETTE, **RECOLOUR.get(name, {}))
        pixels = []
        for r in rows:
            row = []
            for ch in r:
                if ch == ".":
                    row.append(CLEAR)
                elif ch in colours:
                    row.append(rgba(colours[ch]))
                else:
                    raise SystemExit(f"{name}: unknown colour letter {ch!r}")
            pixels.append(row)
        out.append((name, pad(pixels)))
    return out


# Every canvas is at least this wide and high: with the game's one fixed camera, boards of similar
# width fill most of a tall phone's screen (the transparent pixels around a motif are floor). Each
# motif spans at least 60 % of its canvas's width, so the picture fills the board rather than a
# patch in its middle; small ones are drawn as wide outlines, since the hole count, not the board,
# makes a level longer.
CANVAS_WIDTH, CANVAS_HEIGHT = 20, 12


def pad(pixels, width=CANVAS_WIDTH, height=CANVAS_HEIGHT):
    """Centres a picture on a canvas of at least width x height pixels."""
    h, w = len(pixels), len(pixels[0])
    W, H = max(w, width), max(h, height)
    left, top = (W - w) // 2, (H - h) // 2
    grid = [[CLEAR] * W for _ in range(H)]
    for y in range(h):
        for x in range(w):
            grid[top + y][left + x] = pixels[y][x]
    return grid


def disc(size, colour_at):
    """A picture of a disc: colour_at(dx, dy, r) gives the colour of a pixel inside it."""
    c = (size - 1) / 2
    rad = size / 2
    grid = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - c, c - y
            r = math.hypot(dx, dy)
            row.append(colour_at(dx, dy, r / rad) if r <= rad - 0.3 else CLEAR)
        grid.append(row)
    return grid


def target():
    # A cell of floor all round: a ring of holes along the walls is one a player can hardly fill.
    rings = [rgba("E53935"), rgba("FAFAFA")]
    return pad(disc(14, lambda dx, dy, r: rings[int(r * 5) % 2] if r > 0.12 else rgba("FDD835")), 20, 16)


def donut():
    sprinkles = [rgba("FDD835"), rgba("4DD0E1"), rgba("FAFAFA")]

    def at(dx, dy, r):
        if r < 0.38:
            return CLEAR
        if r > 0.86:
            return rgba("A1887F")
        k = (int(dx * 7 + 100) * 31 + int(dy * 5 + 100) * 17) % 23
        return sprinkles[k % 3] if k < 3 else rgba("F48FB1")
    return disc(14, at)


def moon():
    # A pale crescent with a translucent halo, to show faint pixels are holes too.
    def at(dx, dy, r):
        inner = math.hypot(dx - 2.7, dy + 1.2) < 4.8
        if r > 0.9:
            return rgba("FFF59D50")
        return rgba("FFF59D") if not inner else rgba("FFF59D28")
    return disc(14, at)


def sun():
    size, c = 15, 7.0
    grid = [[CLEAR] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            dx, dy = x - c, c - y
            r = math.hypot(dx, dy)
            a = math.degrees(math.atan2(dy, dx)) % 45
            if r < 4.0:
                grid[y][x] = rgba("FDD835")
            elif r < 7.3 and (a < 9 or a > 36) and r > 5.0:
                grid[y][x] = rgba("FB8C00")
    return grid


DRAWN = [("target", target), ("donut", donut), ("moon", moon), ("sun", sun)]


def holes(pixels):
    return sum(1 for row in pixels for p in row if p[3] != 0)


# A picture with more holes than this is drawn as its outline (the pixels next to a transparent one
# or to the canvas's edge): its hole count, and so the level's length, stays within what a player
# fills in a few minutes, and the silhouette stays recognisable.
OUTLINE_ABOVE = 45


def outline(pixels):
    h, w = len(pixels), len(pixels[0])

    def clear(x, y):
        return not (0 <= x < w and 0 <= y < h) or pixels[y][x][3] == 0
    return [[p if p[3] != 0 and any(clear(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
             else CLEAR for x, p in enumerate(row)] for y, row in enumerate(pixels)]


def authored(pixels):
    return outline(pixels) if holes(pixels) > OUTLINE_ABOVE else pixels


# The play order, easiest first. It is written out rather than sorted by hole count: the small
# motifs were redrawn as wide outlines to fill the board, and the order players know stays.
PLAY_ORDER = [
    "arrow", "bone", "note", "leaf", "apple", "gem", "mushroom", "smiley", "fish",
    "strawberry", "cherries", "tree", "star", "cat", "house", "sword", "ghost", "mug", "key", "heart",
    "ice cream", "umbrella", "rocket", "flower", "target", "moon", "duck", "bird", "frog", "butterfly",
    "sun", "crown", "owl", "robot", "penguin", "donut", "invader",
]


def main():
    drawn = parse_art(os.path.join(HERE, "level_art.txt")) + [(n, pad(f())) for n, f in DRAWN]
    pictures = [(name, authored(pixels)) for name, pixels in drawn]
    os.makedirs(LEVELS, exist_ok=True)
    for f in os.listdir(LEVELS):
        if f.endswith(".png"):
            os.remove(os.path.join(LEVELS, f))
    paths = []
    for i, (name, pixels) in enumerate(pictures):
        file = f"{i:02d}_{name.replace(' ', '_')}.png"
        with open(os.path.join(LEVELS, file), "wb") as out:
            out.write(rgba8(len(pixels[0]), len(pixels), pixels))
        paths.append("levels/" + file)
        print(f"{file:28s} {len(pixels[0]):2d} x {len(pixels):2d}  {holes(pixels):4d} holes")
    # The picture the picture-kind heap stacks (SourcePatterns/Image1): a small heart.
    heart = [[rgba(PALETTE["R"]) if ch == "R" else CLEAR for ch in row]
             for row in (".RR.RR.", "RRRRRRR", "RRRRRRR", ".RRRRR.", "..RRR..", "...R...")]
    os.makedirs(os.path.join(LEVELS, "SourcePatterns"), exist_ok=True)
    with open(os.path.join(LEVELS, "SourcePatterns", "Image1.png"), "wb") as out:
        out.write(rgba8(7, 6, heart))
    names = [name for name, _ in pictures]
    missing = sorted(set(names) ^ set(PLAY_ORDER))
    if missing or len(PLAY_ORDER) != len(names):
        raise SystemExit(f"PLAY_ORDER and the pictures differ: {missing}")
    order = [names.index(name) for name in PLAY_ORDER]
    data = json.load(open(DATA, encoding="utf-8")) if os.path.exists(DATA) else {}
    data["finalPathList"] = paths
    data["levelList"] = order
    with open(DATA, "w", encoding="utf-8") as out:
        json.dump(data, out, indent=2)
        out.write("\n")


if __name__ == "__main__":
    main()
