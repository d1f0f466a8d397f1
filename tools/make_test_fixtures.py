#!/usr/bin/env python3
"""Writes the small PNG fixtures of tests/data/ (run from the repository root)."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(__file__))
from pngwrite import encode, rgba8  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data")


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    R, G, B, W, T = (255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (255, 255, 255, 255), (0, 0, 0, 0)
    write("one_red.png", rgba8(1, 1, [[R]]))
    write("two_by_two.png", rgba8(2, 2, [[R, G], [B, W]]))
    # 4 x 3, top row first. The faint pixel (alpha 1 of 255) must still be a hole; the coloured
    # pixel with alpha 0 must be solid.
    write("four_by_three.png", rgba8(4, 3, [
        [R, T, T, (10, 20, 30, 1)],
        [T, G, (200, 100, 50, 128), T],
        [B, (90, 90, 90, 0), T, W],
    ]))
    # Palette with transparency for two entries; 2 bits per index.
    write("palette.png", encode(3, 2, [[0, 1, 2], [3, 0, 1]], 3, 2,
                                palette=[(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)],
                                trns=bytes([0, 128])))
    # 16-bit RGBA: values that 8 bits cannot hold.
    write("rgba16.png", encode(2, 1, [[65535, 32768, 1, 65535, 0, 0, 0, 0]], 6, 16))
    # 1-bit grey: a 3 x 2 checker.
    write("gray1.png", encode(3, 2, [[1, 0, 1], [0, 1, 0]], 0, 1))
    # 8-bit grey with alpha.
    write("gray_alpha.png", encode(2, 1, [[51, 255, 204, 0]], 4, 8))
    # 16-bit RGB with a transparent colour key.
    write("rgb16_trns.png", encode(2, 1, [[0, 0, 0, 65535, 65535, 65535]], 2, 16,
                                   trns=struct.pack(">HHH", 0, 0, 0)))
    # A fully transparent picture: readable, but no holes.
    write("all_clear.png", rgba8(2, 2, [[T, T], [T, T]]))
    whole = rgba8(2, 2, [[R, G], [B, W]])
    write("broken.png", whole[: len(whole) - 30])


if __name__ == "__main__":
    main()


def heap_pictures():
    """Pictures of the picture-heap kind: tests/data/SourcePatterns/Image<n>.png."""
    R, T = (255, 0, 0, 255), (0, 0, 0, 0)
    folder = os.path.join(OUT, "SourcePatterns")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Image1.png"), "wb") as f:
        f.write(rgba8(3, 2, [[R, T, T], [R, R, T]]))
    with open(os.path.join(folder, "Image2.png"), "wb") as f:
        f.write(rgba8(2, 1, [[T, T]]))


if __name__ == "__main__":
    heap_pictures()
