#!/usr/bin/env python3
"""The page's copy of the assets: the same tree, with every 16-bit mono WAV stored as IMA ADPCM, a
quarter of its size (the sounds are a third of the page's data, and PCM hardly gzips), and every
PNG's pixel data compressed again at zlib's best level (the same pixels, 13 % smaller). The mixer
decodes the sounds when it loads them, so the game hears 16-bit samples again, within the codec's
4 bits of step.

    python3 tools/web/page-assets.py ASSETS_DIR OUT_DIR LATE_DIR

The folders in LATE (what the game's first frame never shows: the sounds, the collection's
pictures) go to LATE_DIR instead, the page's second download, and OUT_DIR/late-files.json lists
their files, so that the game knows they are on their way rather than missing.

A sound's samples fill whole blocks when some block size divides their count (so a loop stays its
exact length); otherwise the last block is padded with silence and the script says so.
"""
import json
import os
import shutil
import struct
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


def split_late(tmp, late_tmp):
    """Moves the LATE folders from tmp to late_tmp and lists their files in tmp/late-files.json."""
    listed = []
    for folder in LATE:
        there = os.path.join(tmp, folder)
        if not os.path.isdir(there):
            continue
        for root, _, files in os.walk(there):
            for name in files:
                listed.append(os.path.relpath(os.path.join(root, name), tmp).replace(os.sep, "/"))
        shutil.move(there, os.path.join(late_tmp, folder))
    with open(os.path.join(tmp, "late-files.json"), "w") as f:
        json.dump({"files": sorted(listed)}, f, indent=0)
    return len(listed)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    src, out, late = sys.argv[1:]
    tmp = out + ".tmp"
    shutil.rmtree(tmp, ignore_errors=True)
    shutil.copytree(src, tmp)
    before = after = 0
    for root, _, files in os.walk(tmp):
        for name in files:
            path = os.path.join(root, name)
            if name.endswith(".png"):
                with open(path, "rb") as f:
                    smaller = repack_png(f.read())
                if smaller:
                    with open(path, "wb") as f:
                        f.write(smaller)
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
    late_tmp = late + ".tmp"
    shutil.rmtree(late_tmp, ignore_errors=True)
    os.makedirs(late_tmp)
    moved = split_late(tmp, late_tmp)
    for done, final in ((tmp, out), (late_tmp, late)):
        shutil.rmtree(final, ignore_errors=True)
        os.replace(done, final)
    print(f"page-assets: sounds {before} bytes as PCM, {after} as IMA ADPCM; {moved} files come later")


if __name__ == "__main__":
    main()
