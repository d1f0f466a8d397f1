#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/sounds/ as small WAV files (mono, 22050 Hz, 16-bit):
a button click, the fill pop, the level-complete jingle, the finished picture's sparkle, the new-item chime, the error buzz and a
short music loop. Deterministic: the same script writes the same bytes.

Run from anywhere: python3 tools/make_sounds.py
"""
import math
import os
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(os.path.dirname(HERE), "assets", "sounds")


def note(freq, seconds, volume=0.5, attack=0.005, decay=8.0, shape="sine", bend=0.0):
    """One plucked note: a fast attack, an exponential fade, optional pitch bend (octaves/s)."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq * (2.0 ** (bend * t))
        phase += 2 * math.pi * f / RATE
        if shape == "square":
            s = 1.0 if math.sin(phase) >= 0 else -1.0
            s *= 0.6
        elif shape == "tri":
            s = 2 / math.pi * math.asin(math.sin(phase))
        else:
            s = math.sin(phase) + 0.25 * math.sin(2 * phase)
        env = min(1.0, t / attack) * math.exp(-decay * t)
        out.append(s * env * volume)
    return out


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def place(track, at, part):
    start = int(at * RATE)
    if len(track) < start + len(part):
        track.extend([0.0] * (start + len(part) - len(track)))
    for i, s in enumerate(part):
        track[start + i] += s
    return track


def write(name, samples):
    path = os.path.join(OUT, name)
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = min(1.0, 0.9 / peak)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in samples))
    return os.path.getsize(path)


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


def music_loop():
    """Eight bars of a calm arpeggio over a soft bass, 96 bpm, that loops seamlessly."""
    beat = 60 / 96
    chords = [(57, 60, 64, 67), (53, 57, 60, 64), (48, 52, 55, 59), (55, 59, 62, 65)]
    track = silence(16 * beat)
    for bar, chord in enumerate(chords):
        base = bar * 4 * beat
        place(track, base, note(midi(chord[0] - 12), 4 * beat, 0.22, attack=0.02, decay=0.9, shape="tri"))
        for k in range(8):
            n = chord[(0, 1, 2, 3, 2, 1, 2, 3)[k]]
            place(track, base + k * beat / 2, note(midi(n), beat, 0.16, attack=0.004, decay=5.0))
    return track[: int(16 * beat * RATE)]


def main():
    os.makedirs(OUT, exist_ok=True)
    sounds = {
        "click.wav": note(1400, 0.05, 0.6, attack=0.001, decay=70, shape="tri"),
        "fill_pop.wav": note(520, 0.12, 0.6, attack=0.002, decay=30, bend=2.5),
        "level_complete.wav": mix(
            place(silence(0), 0.00, note(midi(72), 0.25, 0.5, decay=7)),
            place(silence(0), 0.12, note(midi(76), 0.25, 0.5, decay=7)),
            place(silence(0), 0.24, note(midi(79), 0.25, 0.5, decay=7)),
            place(silence(0), 0.36, note(midi(84), 0.7, 0.55, decay=3.5)),
            place(silence(0), 0.36, note(midi(76), 0.7, 0.3, decay=3.5)),
        ),
        # The finished picture: a quick sparkle rising over two octaves, before the player breaks it.
        "picture_done.wav": mix(
            *[place(silence(0), 0.045 * k, note(midi(n), 0.3, 0.32, decay=11))
              for k, n in enumerate((79, 83, 86, 91, 95, 98))],
            place(silence(0), 0.27, note(midi(103), 0.5, 0.22, decay=6, shape="tri")),
        ),
        "new_item.wav": mix(
            place(silence(0), 0.0, note(midi(88), 0.35, 0.4, decay=9)),
            place(silence(0), 0.08, note(midi(93), 0.45, 0.4, decay=7)),
        ),
        "error.wav": mix(
            note(150, 0.18, 0.35, attack=0.003, decay=10, shape="square"),
            place(silence(0), 0.12, note(120, 0.2, 0.35, attack=0.003, decay=10, shape="square")),
        ),
        "music_loop.wav": music_loop(),
    }
    total = 0
    for name, samples in sounds.items():
        size = write(name, samples)
        total += size
        print(f"{name}: {len(samples) / RATE:.2f} s, {size} bytes")
    print(f"total: {total} bytes")


if __name__ == "__main__":
    main()
