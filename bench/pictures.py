"""Opens and closes picture windows in the desktop program and prints what the program's memory
does meanwhile, with the machine it ran on.

    /usr/bin/python3 bench/pictures.py               # 150 pictures per button
    /usr/bin/python3 bench/pictures.py --pictures 1000

`build/host/corvane` runs off the screen on a copy of the tool folder. In the
Kissinger-Akahira-Sunose view of the three sample runs it presses "Activation Energy", closes the
picture window that opens, and does so again, `--pictures` times after forty to warm up; then the
same with "Conversion Fit". For each button it prints the resident memory of the program before
and after, and the growth per 100 pictures. A closed picture window is freed with all it holds, so
the growth stays near zero; it exits non-zero when it reaches 5 MB per 100 pictures.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from chart import machine

REPO = Path(__file__).resolve().parents[1]
BUILD = Path(os.environ.get("KINVERA_BUILD_DIR", REPO / "build"))
WARM_UP = 40
LIMIT_MB_PER_100 = 5.0

# Runs inside the desktop program: the view, then the loops, then the figures into BENCH_OUT.
DRIVER = '''
import json, os, sys
sys.path.insert(0, os.environ["BENCH_TESTS"])
from Corvane import _testing as T
import toolkit

def rss_mb():
    with open("/proc/self/status") as status:
        line = next(l for l in status if l.startswith("VmRSS:"))
    return int(line.split()[1]) / 1024

def pictures(button, count):
    for _ in range(count):
        before = {id(f) for f in T.windows()}
        T.click(button)
        T.process_events()
        opened = [f for f in T.windows() if id(f) not in before]
        if len(opened) != 1:
            raise RuntimeError(f"{button.Caption} opened {len(opened)} windows: {T.messages()}")
        T.close(opened[0])
        del opened

def run_app():
    import Kinvera
    T.enable(True)
    Kinvera.run_app()
    T.process_events()
    window = next(w for w in T.windows() if type(w).__name__ == "Kinvera")
    toolkit.choose_standard_format(window)
    toolkit.add_files(window, json.loads(os.environ["BENCH_RUNS"]))
    toolkit.select(window, "Model-Free Analysis", "Kissinger-Akahira-Sunose")
    count = int(os.environ["BENCH_PICTURES"])
    seen = {}
    for name in ("Button11", "Button13"):
        button = getattr(window, name)
        pictures(button, WARM_UP)
        start = rss_mb()
        pictures(button, count)
        seen[button.Caption] = [start, rss_mb()]
    with open(os.environ["BENCH_OUT"], "w") as out:
        json.dump(seen, out)
    for w in T.windows():
        T.close(w)
'''.replace("WARM_UP", str(WARM_UP))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pictures", type=int, default=150, help="pictures per button")
    args = parser.parse_args()
    samples = sorted((BUILD / "Kinvera" / "file" / "Standard").glob("Caoh2-*"))
    with tempfile.TemporaryDirectory() as scratch:
        tool = Path(scratch) / "Kinvera"
        shutil.copytree(BUILD / "Kinvera", tool, ignore=shutil.ignore_patterns("image"))
        (tool / "PictureBench.py").write_text(DRIVER, encoding="utf-8")
        out = Path(scratch) / "seen.json"
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", BENCH_OUT=str(out),
                   BENCH_PICTURES=str(args.pictures), BENCH_TESTS=str(REPO / "tests" / "py"),
                   BENCH_RUNS=json.dumps([str(p) for p in samples]))
        run = subprocess.run([str(BUILD / "host" / "corvane"), "--toolbox", str(tool),
                              "--module", "PictureBench"], env=env, capture_output=True, text=True)
        if run.returncode != 0 or not out.exists():
            sys.stderr.write(run.stderr)
            return 1
        seen = json.loads(out.read_text())
    print(f"machine: {machine()}")
    print(f"{args.pictures} pictures per button, opened and closed in corvane after {WARM_UP} to "
          "warm up")
    worst = 0.0
    for caption, (start, end) in seen.items():
        per_100 = (end - start) / args.pictures * 100
        worst = max(worst, per_100)
        print(f"  {caption:<20} {start:7.1f} MB -> {end:7.1f} MB   {per_100:+6.2f} MB per 100")
    return 0 if worst < LIMIT_MB_PER_100 else 1


if __name__ == "__main__":
    sys.exit(main())
