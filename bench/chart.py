"""Times a repaint of the main chart in the real host against matplotlib's Agg drawing the same
curves at the same size, and prints both with the machine they ran on.

    /usr/bin/python3 bench/chart.py                  # seven curves of 20,000 points
    /usr/bin/python3 bench/chart.py --points 200000

The curves are seeded mass-loss runs at seven heating rates, 300 to 900 K, with 0.02 % noise on
the mass, drawn 2 pixels wide on a chart of 797 × 598 pixels with five divisions per axis. The
host's time is one `PaintBox1.Refresh()`: the whole paint (background, axes, labels, the seven
polylines) into the box's picture. Agg's is one `canvas.draw()` of a figure of the same pixel
size with the same limits, ticks and titles. Each time is the median of the repeats.
"""

import argparse
import os
import platform
import statistics
import sys
import time
from pathlib import Path

import numpy as np

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
REPO = Path(__file__).resolve().parents[1]
BUILD = Path(os.environ.get("KINVERA_BUILD_DIR", REPO / "build"))
sys.path[:0] = [str(BUILD / "host"), str(BUILD / "Kinvera")]

WIDTH, HEIGHT = 797, 598
RATES = (1, 2, 5, 10, 20, 50, 100)  # K/min


def mass_curves(points, seed=7):
    rng = np.random.default_rng(seed)
    t = np.linspace(300.0, 900.0, points)
    curves = []
    for k, beta in enumerate(RATES):
        midpoint = 600 + 12 * np.log(beta)
        mass = 25 + 75 / (1 + np.exp((t - midpoint) / 12)) + rng.normal(0, 0.02, points)
        curves.append((t, mass))
    return curves


def median_seconds(action, repeats):
    action()  # warm-up
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def host_repaint(curves, repeats):
    import Corvane

    T = Corvane._testing
    T.enable()
    Corvane._host.set_toolbox_path(str(BUILD / "Kinvera"))
    import Kinvera

    window = Kinvera.Kinvera()
    window.Show()
    T.process_events(20)
    box = window.PaintBox1
    box.Width, box.Height = WIDTH, HEIGHT
    axis = window.CurveAxis_PB1
    axis.Xrange, axis.Yrange, axis.Xtitle, axis.Ytitle = [298, 902, 5], [22, 102, 5], "Temperature(K)", "Mass(%)"
    records = []
    for k, (t, mass) in enumerate(curves):
        record = Kinvera.CvCurve()
        record.data, record.color, record.name = [t, mass, 0], window.curve_color_list[k], f"run{k}.csv"
        records.append(record)
    window.CvCurve1 = records
    T.process_events()
    seconds = median_seconds(box.Refresh, repeats)
    errors = [line for level, line in T.log() if level == "error"]
    if errors:
        raise SystemExit("the paint failed: " + errors[-1])
    return seconds


def agg_draw(curves, repeats):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig = plt.figure(figsize=(WIDTH / 100, HEIGHT / 100), dpi=100)
    ax = fig.add_subplot()
    for t, mass in curves:
        ax.plot(t, mass, linewidth=2 * 72 / 100)  # 2 pixels
    ax.set_xlim(298, 902)
    ax.set_ylim(22, 102)
    ax.set_xticks(np.linspace(298, 902, 6))
    ax.set_yticks(np.linspace(22, 102, 6))
    ax.set_xlabel("Temperature(K)")
    ax.set_ylabel("Mass(%)")
    seconds = median_seconds(fig.canvas.draw, repeats)
    assert fig.canvas.get_width_height() == (WIDTH, HEIGHT)
    plt.close(fig)
    return seconds, matplotlib.__version__


def machine():
    cpu = platform.processor() or platform.machine()
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    return f"{cpu}, {os.cpu_count()} logical CPUs, {platform.system()} {platform.release()}, Python {platform.python_version()}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--points", type=int, default=20000, help="points per curve")
    parser.add_argument("--repeats", type=int, default=30)
    args = parser.parse_args()
    curves = mass_curves(args.points)
    host = host_repaint(curves, args.repeats)
    agg, mpl_version = agg_draw(curves, args.repeats)
    print(f"machine: {machine()}")
    print(f"seven curves of {args.points:,} points, {WIDTH} x {HEIGHT} pixels, median of {args.repeats}")
    print(f"  host repaint (PaintBox1.Refresh)   {host * 1000:8.1f} ms")
    print(f"  matplotlib {mpl_version} Agg canvas.draw {agg * 1000:8.1f} ms")
    print(f"  host / Agg                         {host / agg:8.2f}")
    return 0 if host <= agg else 1


if __name__ == "__main__":
    sys.exit(main())
