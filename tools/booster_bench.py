#!/usr/bin/env python3
"""How much the booster changes the bot's play: the first levels played twice by the same build on the
same data, once with the booster offer on (the bot takes it, watches the video and plays with the big
scooper) and once with it off. Only the remote value BOOST_POPUP_ENABLED differs between the runs.

    python3 tools/booster_bench.py [--tessera build/release/tessera] [--levels 3] [--assets DIR]
                                   [--frame-dt DT[,DT...]]

The offer opens only from the second session on, so each run first starts the game on its fresh
data folder until the remote values have arrived, then lets the bot play. Prints each level's
simulated seconds in both runs and their ratio, and beside them the seconds the offer and its video
covered the game in the boosted run and the ratio without them; exit 1 when the boosted run is
slower in total or any of its levels takes more than 1.25 times as long, offer and video included.

One run's seconds swing widely with the frame step (a cube lost in a corner or not): given several
frame steps, both runs are played at each and the figures are the sums over them.
"""
import argparse
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading

LINE = re.compile(r"^level=(\d+) holes=(\d+) fills=\d+ sim_s=([\d.]+)")


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(Quiet, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def warm_up(common, data):
    # The remote values are kept in the data folder once fetched; the fetch runs on the wall clock,
    # which a headless run hardly spends: run until they are there.
    for seconds in (300, 1200, 3600):
        subprocess.run(common + ["--seconds", str(seconds)], check=True, capture_output=True)
        try:
            with open(os.path.join(data, "remote_config.json"), encoding="utf-8") as f:
                if "BOOST_POPUP_ENABLED" in f.read():
                    return
        except OSError:
            pass
    sys.exit("the remote values never arrived")


def covered(trace):
    """Simulated seconds per level during which the booster's offer or its video covered the game."""
    out, last = {}, 0.0
    with open(trace, encoding="utf-8") as f:
        for line in f:
            try:
                frame = json.loads(line)
            except ValueError:
                continue
            dt = frame.get("dt", 0.0)
            if "BoosterWindow" in frame.get("windows", []) or frame.get("isAdPlaying"):
                out[frame["CurrentLevel"]] = out.get(frame["CurrentLevel"], 0.0) + dt
            if (frame.get("booster") or {}).get("isBoosterActive"):
                last = frame["time"]
    return out, last


def play(tessera, assets, levels, url, frame_dt):
    extra = (["--assets", assets] if assets else []) + (["--frame-dt", frame_dt] if frame_dt else [])
    with tempfile.TemporaryDirectory() as data:
        common = [tessera, "--headless", "--data-dir", data, "--remote-config", url] + extra
        warm_up(common, data)
        trace = os.path.join(data, "trace.jsonl")
        out = subprocess.run(common + ["--autoplay", "--levels", str(levels), "--trace", trace],
                             check=True, capture_output=True, text=True).stdout
        cover, boosted = covered(trace)
    found = {}
    for line in out.splitlines():
        m = LINE.match(line)
        if m:
            found[int(m.group(1))] = (int(m.group(2)), float(m.group(3)))
    if len(found) < levels:
        sys.exit(f"the bot finished {len(found)} of {levels} levels:\n{out}")
    return found, cover, boosted


def signed(tessera, folder, assets, answers):
    """The game takes remote values only with the team's signature beside them: a key pair of this
    run signs the answers, and a copy of the assets trusts it."""
    copy = os.path.join(folder, "assets")
    shutil.copytree(assets, copy)
    key = os.path.join(folder, "signing.key")
    subprocess.run([tessera, "sign", "--new-key", key], check=True, stdout=subprocess.DEVNULL)
    shutil.copy(key + ".pub.json", os.path.join(copy, "data", "signing.json"))
    subprocess.run([tessera, "sign", "--key", key] + answers, check=True, stdout=subprocess.DEVNULL)
    return copy


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--tessera", default=os.path.join(here, "..", "build", "release", "tessera"))
    ap.add_argument("--levels", type=int, default=3)
    ap.add_argument("--assets", default="")
    ap.add_argument("--frame-dt", default="",
                    help="seconds per frame, or several separated by commas (the game's default when not given)")
    args = ap.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        www = os.path.join(folder, "www")
        os.makedirs(www)
        answers = []
        for name, value in (("on", 1), ("off", 0)):
            answers.append(os.path.join(www, name + ".json"))
            with open(answers[-1], "w", encoding="utf-8") as f:
                json.dump({"BOOST_POPUP_ENABLED": value}, f)
        assets = signed(args.tessera, folder, args.assets or os.path.join(here, "..", "assets"), answers)
        server = serve(www)
        base = f"http://127.0.0.1:{server.server_address[1]}/"
        on, off, cover, boosted, unboosted = {}, {}, {}, True, False
        for frame_dt in args.frame_dt.split(","):
            on1, cover1, boosted1 = play(args.tessera, assets, args.levels, base + "on.json", frame_dt)
            off1, _, unboosted1 = play(args.tessera, assets, args.levels, base + "off.json", frame_dt)
            boosted, unboosted = boosted and boosted1, unboosted or unboosted1
            for level, (holes, seconds) in on1.items():
                on[level] = (holes, on.get(level, (holes, 0.0))[1] + seconds)
            for level, (holes, seconds) in off1.items():
                off[level] = (holes, off.get(level, (holes, 0.0))[1] + seconds)
            for level, seconds in cover1.items():
                cover[level] = cover.get(level, 0.0) + seconds
        server.shutdown()
    if not boosted or unboosted:
        sys.exit("the booster did not run when on, or ran when off")
    worst = 0.0
    print("level holes  off_s   on_s  on/off  offer_s  on-offer  ratio")
    for level in sorted(off):
        holes, a = off[level]
        b = on[level][1]
        c = cover.get(level, 0.0)
        worst = max(worst, b / a)
        print(f"{level:5d} {holes:5d} {a:6.2f} {b:6.2f}  {b / a:5.2f}   {c:6.2f}   {b - c:6.2f}  {(b - c) / a:5.2f}")
    total_off = sum(s for _, s in off.values())
    total_on = sum(s for _, s in on.values())
    total_cover = sum(cover.values())
    print(f"total       {total_off:6.2f} {total_on:6.2f}  {total_on / total_off:5.2f}   {total_cover:6.2f}"
          f"   {total_on - total_cover:6.2f}  {(total_on - total_cover) / total_off:5.2f}")
    print(f"booster on/off: total {total_on / total_off:.2f}, worst level {worst:.2f} "
          f"(offer and video included: they took {total_cover:.2f} s)")
    return 0 if total_on <= total_off and worst <= 1.25 else 1


if __name__ == "__main__":
    sys.exit(main())
