#!/usr/bin/env python3
"""The page's copy of the assets: the same tree, with every 16-bit mono WAV stored as IMA ADPCM, a
quarter of its size (the sounds are a third of the page's data, and PCM hardly gzips), and every
PNG's pixel data compressed again at zlib's best level (the same pixels, 13 % smaller), as an
indexed PNG where it has no more than 256 colours (the same pixels again, a quarter smaller), then
through zopflipng when it is given (lossless, a few per cent more). The mixer
decodes the sounds when it loads them, so the game hears 16-bit samples again, within the codec's
4 bits of step.

    python3 tools/web/page-assets.py ASSETS_DIR OUT_DIR LATE_PACKAGE [ZOPFLIPNG]

The folders in LATE (what the game's first frame never shows: the sounds, the collection's
pictures) go into LATE_PACKAGE instead, the page's second download: their files one after the
other, in the order and with the sizes that OUT_DIR/late-files.json lists (the game reads the
list to know they are on their way rather than missing; the page, to unpack them).

A sound's samples fill whole blocks when some block size divides their count (so a loop stays its
exact length); otherwise the last block is padded with silence and the script says so.
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib

STEPS = [7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88,
         97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658,
         724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660,
         4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818,
         18500, 20350, 22385, 24623, 27086, 29794, 32767]
INDEX = [-1, -1, -1, -1, 2, 4, 6, 8]


def pcm16_mono(data):
    """The samples of a 16-bit mono PCM WAV, its rate; None for any other kind."""
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        return None
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        body = data[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", body)
        elif tag == b"data":
            samples = body
            break
        pos += 8 + size + (size & 1)
    if not fmt or samples is None or fmt[0] != 1 or fmt[1] != 1 or fmt[5] != 16:
        return None
    return list(struct.unpack("<%dh" % (len(samples) // 2), samples[:len(samples) // 2 * 2])), fmt[2]


def block_size(n):
    """Bytes per block: the largest up to 1 KiB whose samples divide n, else 512 (padded)."""
    for align in range(1024, 255, -4):
        if n % ((align - 4) * 2 + 1) == 0:
            return align, False
    return 512, True


def encode(samples, rate):
    align, padded = block_size(len(samples))
    per_block = (align - 4) * 2 + 1
    if padded:
        samples = samples + [0] * (-len(samples) % per_block)
    out, index = bytearray(), 0
    for start in range(0, len(samples), per_block):
        block = samples[start:start + per_block]
        predictor = block[0]
        out += struct.pack("<hBB", predictor, index, 0)
        codes = []
        for s in block[1:]:
            diff, step, code = s - predictor, STEPS[index], 0
            if diff < 0:
                code, diff = 8, -diff
            delta = step >> 3
            for bit in (4, 2, 1):
                if diff >= step:
                    code |= bit
                    diff -= step
                    delta += step
                step >>= 1
            # The decoder's own reconstruction, so the error never accumulates.
            predictor = max(-32768, min(32767, predictor - delta if code & 8 else predictor + delta))
            index = max(0, min(88, index + INDEX[code & 7]))
            codes.append(code)
        for i in range(0, len(codes), 2):
            out.append(codes[i] | (codes[i + 1] << 4))
    fmt = struct.pack("<HHIIHHHH", 0x11, 1, rate, rate * align // per_block, align, 4, 2, per_block)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(out)) + out
    return b"RIFF" + struct.pack("<I", len(body)) + body, padded


def unfiltered_rgba(data):
    """The pixels of an 8-bit RGBA PNG (width, height, bytes), None for any other kind."""
    pos, idat, head = 8, b"", None
    while pos + 12 <= len(data):
        n = struct.unpack_from(">I", data, pos)[0]
        tag, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if tag == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif tag == b"IDAT":
            idat += body
    if not head or head[2:] != (8, 6, 0, 0, 0):
        return None
    w, h = head[0], head[1]
    raw, stride, out, prev, i = zlib.decompress(idat), w * 4, bytearray(), bytearray(w * 4), 0
    for _ in range(h):
        f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + prev[x]) & 255
            elif f == 3:
                line[x] = (line[x] + (a + prev[x]) // 2) & 255
            elif f == 4:
                b, c = prev[x], prev[x - 4] if x >= 4 else 0
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += line
        prev = line
    return w, h, bytes(out)


def png_chunk(tag, body):
    return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body))


def palette_png(data):
    """The same pixels as an indexed PNG when they have at most 256 colours (alpha included); None
    otherwise or if not smaller. The game's decoder gives back the same RGBA."""
    rgba = unfiltered_rgba(data)
    if not rgba:
        return None
    w, h, px = rgba
    colours, rows = {}, bytearray()
    for y in range(h):
        rows.append(0)
        for o in range(y * w * 4, (y + 1) * w * 4, 4):
            c = px[o:o + 4]
            k = colours.get(c)
            if k is None:
                if len(colours) == 256:
                    return None
                k = colours[c] = len(colours)
            rows.append(k)
    order = sorted(colours, key=colours.get)
    out = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 3, 0, 0, 0))
    out += png_chunk(b"PLTE", b"".join(c[:3] for c in order))
    alpha = bytes(c[3] for c in order).rstrip(b"\xff")
    if alpha:
        out += png_chunk(b"tRNS", alpha)
    out += png_chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + png_chunk(b"IEND", b"")
    return out if len(out) < len(data) else None


def repack_png(data):
    """The same PNG with its image data in one IDAT chunk at zlib's level 9; None if not smaller."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    pos, chunks, idat = 8, [], b""
    while pos + 12 <= len(data):
        n = struct.unpack_from(">I", data, pos)[0]
        tag, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if tag == b"IDAT":
            if idat == b"":
                chunks.append((b"IDAT", None))  # where the image data goes
            idat += body
        else:
            chunks.append((tag, body))
    packed = zlib.compress(zlib.decompress(idat), 9)
    out = bytearray(data[:8])
    for tag, body in chunks:
        body = packed if body is None else body
        out += struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body))
    return bytes(out) if len(out) < len(data) else None


LATE = ["collection", "sounds"]


def split_late(tmp, package):
    """Moves the LATE folders' files from tmp into the file `package`, one after the other, and lists
    them with their sizes in tmp/late-files.json."""
    listed = []
    for folder in LATE:
        there = os.path.join(tmp, folder)
        if not os.path.isdir(there):
            continue
        for root, _, files in os.walk(there):
            listed += [os.path.relpath(os.path.join(root, n), tmp).replace(os.sep, "/") for n in files]
    listed.sort()
    sizes = []
    with open(package, "wb") as out:
        for rel in listed:
            with open(os.path.join(tmp, rel), "rb") as f:
                data = f.read()
            out.write(data)
            sizes.append(len(data))
    for folder in LATE:
        shutil.rmtree(os.path.join(tmp, folder), ignore_errors=True)
    with open(os.path.join(tmp, "late-files.json"), "w") as f:
        json.dump({"files": listed, "sizes": sizes}, f, indent=0)
    return len(listed)


def zopfli(zopflipng, path):
    """Packs the PNG at path again with zopflipng, keeping its pixels, when that is smaller."""
    packed = path + ".zopfli.png"
    subprocess.run([zopflipng, "-y", "-q", path, packed], check=True,
                   stdout=subprocess.DEVNULL)
    if os.path.getsize(packed) < os.path.getsize(path):
        os.replace(packed, path)
    else:
        os.remove(packed)


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    src, out, late = sys.argv[1:4]
    zopflipng = sys.argv[4] if len(sys.argv) == 5 else None
    tmp = out + ".tmp"
    shutil.rmtree(tmp, ignore_errors=True)
    shutil.copytree(src, tmp)
    before = after = 0
    for root, _, files in os.walk(tmp):
        for name in files:
            path = os.path.join(root, name)
            if name.endswith(".png"):
                with open(path, "rb") as f:
                    data = f.read()
                smaller = palette_png(data) or repack_png(data)
                if smaller:
                    with open(path, "wb") as f:
                        f.write(smaller)
                if zopflipng:
                    zopfli(zopflipng, path)
                continue
            if not name.endswith(".wav"):
                continue
            with open(path, "rb") as f:
                data = f.read()
            pcm = pcm16_mono(data)
            if not pcm:
                continue
            packed, padded = encode(*pcm)
            if padded:
                print(f"page-assets: {name}: padded with silence to whole blocks")
            with open(path, "wb") as f:
                f.write(packed)
            before, after = before + len(data), after + len(packed)
    moved = split_late(tmp, late + ".tmp")
    shutil.rmtree(out, ignore_errors=True)
    os.replace(tmp, out)
    os.replace(late + ".tmp", late)
    print(f"page-assets: sounds {before} bytes as PCM, {after} as IMA ADPCM; {moved} files come later")


if __name__ == "__main__":
    main()
