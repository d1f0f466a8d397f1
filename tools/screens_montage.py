#!/usr/bin/env python3
"""Puts the PNGs of a `tessera screens --out DIR` folder side by side on one picture, in name order:
a look at all screens of a language at once. Usage: screens_montage.py DIR OUT.png [COLUMNS]"""
import struct
import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from pngwrite import encode  # noqa: E402


def read_png(path):
    data = path.read_bytes()
    pos, idat, w, h, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6), f"{path}: only 8-bit RGB or RGBA"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    bpp = 4 if ctype == 6 else 3
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line[j] for i in range(w) for j in range(i * bpp, i * bpp + 3)))
        prev = line
    return w, h, rows


def main():
    src, out = Path(sys.argv[1]), Path(sys.argv[2])
    cols = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    pics = [read_png(p) for p in sorted(src.glob("*.png"))]
    w, h = max(p[0] for p in pics), max(p[1] for p in pics)
    gap, nrows = 8, (len(pics) + cols - 1) // cols
    W, H = cols * (w + gap) + gap, nrows * (h + gap) + gap
    grey = bytes([40, 40, 40])
    sheet = [bytearray(grey * W) for _ in range(H)]
    for k, (pw, ph, rows) in enumerate(pics):
        ox, oy = gap + (k % cols) * (w + gap), gap + (k // cols) * (h + gap)
        for y in range(ph):
            sheet[oy + y][ox * 3:(ox + pw) * 3] = rows[y]
    out.write_bytes(encode(W, H, [bytes(r) for r in sheet], color_type=2))


if __name__ == "__main__":
    main()
