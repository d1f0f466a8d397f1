#!/usr/bin/env python3
"""How the scooper answers a finger in the real window: starts the game under an Xvfb of its own with
a trace, drags with xdotool as a player would, and reads the scooper's and the finger's screen
positions back from the trace.

    python3 tools/feel.py [--tessera build/release/tessera] [--size 390x844 --size 540x960]

The drag: 200 px sideways in 0.3 s on a 390 x 844 screen, the same share of the screen's height on
others (the joystick measures in shares of the height), then the finger stays down for 3 s. Before
it, the first touch starts the level and a longer drag the other way gives the scooper room, as
tests/app/scene/DragFeel_test.cpp does on the scene. Prints per size and way the travel ratio (the
scooper's travel on screen / the finger's), the seconds after the finger stops until the scooper
stays within 10 % of its final position, and the overshoot past it along its travel; exit 1 when
one misses 0.8 to 1.5, 1.0 s or 5 %.
"""
import argparse
import json
import math
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

HOLD = 3.0
FINGER_SECONDS = 0.3


def start_x():
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "720x1280x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        if not select.select([r], [], [], 30)[0]:
            sys.exit("Xvfb did not start")
        chunk = os.read(r, 16)
        if not chunk:
            sys.exit("Xvfb did not start")
        number += chunk
    os.close(r)
    return xvfb, ":" + number.decode().strip()


class Trace:
    """The game's trace file, read as it grows."""

    def __init__(self, path):
        self.path, self.offset, self.frames, self.rest = path, 0, [], ""

    def read(self):
        try:
            with open(self.path, encoding="utf-8") as f:
                f.seek(self.offset)
                text = f.read()
                self.offset = f.tell()
        except OSError:
            return
        lines = (self.rest + text).split("\n")
        self.rest = lines.pop()
        for line in lines:
            try:
                self.frames.append(json.loads(line))
            except ValueError:
                pass

    def now(self):
        return self.frames[-1]["time"] if self.frames else 0.0

    def until(self, game_time, game, limit=60):
        """Waits until a frame at game_time or later (the game's own clock, as it writes it)."""
        deadline = time.monotonic() + limit
        while True:
            self.read()
            if self.now() >= game_time:
                return
            if game.poll() is not None or time.monotonic() > deadline:
                sys.exit(f"the game stopped before {game_time:.1f} s of game time")
            time.sleep(0.01)


def xdotool(display, *args):
    out = subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": display}, check=True,
                         capture_output=True, text=True).stdout
    return out.split("\n")[0]


def stroke(wid, a, b, seconds, steps):
    """xdotool words for a move from a to b in `steps` even steps over `seconds`."""
    words = []
    for i in range(1, steps + 1):
        x = a[0] + (b[0] - a[0]) * i / steps
        y = a[1] + (b[1] - a[1]) * i / steps
        words += ["mousemove", "--window", wid, str(round(x)), str(round(y)), "sleep", f"{seconds / steps:.4f}"]
    return words


def figures(frames):
    """The figures of the last press held in the trace, as DragFeel::fromPath works them out."""
    end = max(i for i, f in enumerate(frames) if f.get("pointer"))
    begin = end
    while begin > 0 and frames[begin - 1].get("pointer"):
        begin -= 1
    held = frames[begin:end + 1]
    t0 = held[0]["time"]
    finger = [f["pointer"] for f in held]
    stop = next(i for i, p in enumerate(finger) if p == finger[-1])
    stop_time = held[stop]["time"] - t0
    path = [f["scooper"]["screen"] for f in held]
    times = [f["time"] - t0 for f in held]
    sx, sy = path[0]
    fx, fy = path[-1]
    travel = math.hypot(fx - sx, fy - sy)
    finger_travel = math.hypot(finger[-1][0] - finger[0][0], finger[-1][1] - finger[0][1])
    out = {"ratio": travel / finger_travel if finger_travel else 0.0, "settle": 0.0, "overshoot": 0.0,
           "finger_px": finger_travel, "finger_s": stop_time}
    if travel <= 0:
        return out
    ax, ay = (fx - sx) / travel, (fy - sy) / travel
    last_outside = 0.0
    for i, (x, y) in enumerate(path):
        if math.hypot(x - fx, y - fy) > 0.1 * travel:
            last_outside = times[i + 1] if i + 1 < len(times) else times[i]
        out["overshoot"] = max(out["overshoot"], ((x - sx) * ax + (y - sy) * ay) / travel - 1)
    out["settle"] = max(last_outside - stop_time, 0.0)
    return out


def measure(tessera, display, w, h, way):
    with tempfile.TemporaryDirectory() as data:
        trace_path = os.path.join(data, "trace.jsonl")
        game = subprocess.Popen([tessera, "--size", f"{w}x{h}", "--data-dir", data, "--seconds", "60",
                                 "--trace", trace_path], env={**os.environ, "DISPLAY": display},
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            trace = Trace(trace_path)
            trace.until(1.0, game)
            wid = xdotool(display, "search", "--sync", "--onlyvisible", "--name", "^Tessera$")
            # Window pixels, origin top left: the drag is centred across the screen, a little below
            # the middle.
            dx = way * 200.0 / 844.0 * h
            start = (w * 0.5 - dx * 0.5, h * 0.6)
            xdotool(display, "mousemove", "--window", wid, str(round(start[0])), str(round(start[1])),
                    "click", "1")
            trace.until(trace.now() + 1.0, game)
            # Room for the whole travel: first towards the wall the drag starts from (as far as the
            # window reaches), then a rest.
            back = (min(max(start[0] - 1.5 * dx, 2), w - 2), start[1])
            xdotool(display, "mousedown", "1", *stroke(wid, start, back, 0.5, 30), "mouseup", "1")
            trace.until(trace.now() + 1.0, game)
            # The measured drag, then the finger held still. The press gets a frame of its own
            # before the finger moves, as on the scene.
            to = (start[0] + dx, start[1])
            xdotool(display, "mousemove", "--window", wid, str(round(start[0])), str(round(start[1])),
                    "mousedown", "1", "sleep", "0.1", *stroke(wid, start, to, FINGER_SECONDS, 10))
            trace.until(trace.now() + HOLD, game)
            xdotool(display, "mouseup", "1")
            trace.until(trace.now() + 0.2, game)
        finally:
            game.send_signal(signal.SIGTERM)
            game.wait(30)
        trace.read()
        return figures(trace.frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--tessera", default=os.path.join(here, "..", "build", "release", "tessera"))
    ap.add_argument("--size", action="append", help="WxH; default 390x844 and 540x960")
    args = ap.parse_args()
    sizes = args.size or ["390x844", "540x960"]
    xvfb, display = start_x()
    ok = True
    try:
        for size in sizes:
            w, h = (int(v) for v in size.split("x"))
            for name, way in (("right", 1), ("left", -1)):
                f = measure(args.tessera, display, w, h, way)
                good = 0.8 <= f["ratio"] <= 1.5 and f["settle"] <= 1.0 and f["overshoot"] <= 0.05
                ok = ok and good
                print(f"feel {size} {name}: finger {f['finger_px']:.0f} px in {f['finger_s']:.2f} s, "
                      f"travel ratio {f['ratio']:.2f}, within 10 % {f['settle']:.2f} s after the stop, "
                      f"overshoot {f['overshoot'] * 100:.1f} %{'' if good else '  MISSES'}")
    finally:
        xvfb.terminate()
        xvfb.wait(10)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
