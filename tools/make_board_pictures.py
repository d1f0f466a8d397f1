#!/usr/bin/env python3
"""Writes large board pictures for timing idle boards (opaque pixels are holes).

  tools/make_board_pictures.py OUT_DIR [SIZE] [HOLES]

writes OUT_DIR/block/block.png, HOLES holes filling a centred square block row by row (the layout of
bench/bench_physics.cpp), and OUT_DIR/opaque/opaque.png, every pixel a hole. Defaults: 128 and 3000.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from pngwrite import rgba8  # noqa: E402

HOLE, SOLID = (230, 90, 60, 255), (0, 0, 0, 0)


def block(size, holes):
    w = math.ceil(math.sqrt(holes))
    start = (size - w) // 2
    rows = [[SOLID] * size for _ in range(size)]
    left = holes
    for z in range(start, start + w):
        for x in range(start, start + w):
            if left == 0:
                return rows
            rows[z][x] = HOLE
            left -= 1
    return rows


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 128
    holes = int(sys.argv[3]) if len(sys.argv) > 3 else 3000
    os.makedirs(os.path.join(out, "block"), exist_ok=True)
    os.makedirs(os.path.join(out, "opaque"), exist_ok=True)
    with open(os.path.join(out, "block", "block.png"), "wb") as f:
        f.write(rgba8(size, size, block(size, holes)))
    with open(os.path.join(out, "opaque", "opaque.png"), "wb") as f:
        f.write(rgba8(size, size, [[HOLE] * size for _ in range(size)]))


if __name__ == "__main__":
    main()
