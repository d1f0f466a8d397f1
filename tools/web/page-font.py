#!/usr/bin/python3
"""The page's font: the game's font cut down to the scripts its texts are written in, without the
hinting that its rasteriser (stb_truetype) never reads and the layout tables it never uses. The full
DejaVu Sans is 0.76 MB, a quarter of the page's download; the cut one keeps the outlines as they are,
so the page draws the same letters as the desktop.

    /usr/bin/python3 tools/web/page-font.py FONT ASSETS_DIR OUT
Every character of the texts in ASSETS_DIR/data/*.json is kept, with whole blocks besides (Latin to
Extended-A, Greek, Cyrillic, punctuation, currency, letterlike symbols) for texts that come later.
Needs fontTools (Debian: python3-fonttools).
"""
import glob
import os
import sys

from fontTools import subset

BLOCKS = [(0x20, 0x7E), (0xA0, 0x17F), (0x370, 0x3FF), (0x400, 0x4FF), (0x2000, 0x206F), (0x20A0, 0x20CF),
          (0x2100, 0x215F)]


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    font, assets, out = sys.argv[1:]
    codes = {c for lo, hi in BLOCKS for c in range(lo, hi + 1)}
    for path in glob.glob(os.path.join(assets, "data", "*.json")):
        with open(path, encoding="utf-8") as f:
            codes |= {ord(c) for c in f.read() if ord(c) >= 0x20}
    options = subset.Options()
    options.layout_features = []
    options.hinting = False
    options.notdef_outline = True
    f = subset.load_font(font, options)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=sorted(codes))
    sub.subset(f)
    tmp = out + ".tmp"
    subset.save_font(f, tmp, options)
    os.replace(tmp, out)
    print(f"page-font: {len(f.getBestCmap())} characters, {os.path.getsize(out)} bytes")


if __name__ == "__main__":
    main()
