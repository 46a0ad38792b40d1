"""Times the tool's seven kinetic methods against the plain numpy/scipy script of the same
formulas (reference.py), in one run, and prints the ratios.

    /usr/bin/python3 bench/kinetics.py                 # 4 runs, 19 levels, 2,000 and 20,000 rows
    /usr/bin/python3 bench/kinetics.py --scaling       # the tool alone at 2,000 to 200,000 rows

The runs are first-order decompositions at 5, 10, 20 and 40 K/min with a little seeded noise on
the mass. No figures are drawn (the numerical fit always draws, in both). Each time is the best
of several repeats for the tool and of up to three for the reference, since a busy machine only
ever slows a run down. With --scaling every size runs in a fresh process, which also reports its
peak resident memory.
"""

import argparse
import contextlib
import io
import os
import platform
import resource
import subprocess
import sys
import time
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent))
import headless  # noqa: E402
import reference  # noqa: E402
import runs  # noqa: E402

RATES = (5.0, 10.0, 20.0, 40.0)
LEVELS = 19


def bench_data(rows, seed=1):
    rng = np.random.default_rng(seed)
    data = runs.tgdata(RATES, rows)
    for i in range(len(RATES)):
        data[4 * i + 1] = data[4 * i + 1] + rng.normal(0, 0.005, rows)
    return data


def tool_calls(tool, data):
    window, cls = headless.Window(), tool.Kinvera
    return {
        "E698": lambda: cls.ASTME698(window, data, 4),
        "E1641": lambda: cls.ASTME1641(window, data, 4),
        "E2890": lambda: cls.ASTME2890(window, data, 4),
        "OFW": lambda: cls.OFW(window, data, 4, LEVELS),
        "KAS": lambda: cls.KAS(window, data, 4, LEVELS),
        "Friedman": lambda: cls.Friedman(window, data, 4, LEVELS),
        "numerical fit": lambda: cls.NumericalOptimization(window, data, 4, LEVELS),
    }


def reference_calls(data):
    return {
        "E698": lambda: reference.e698(data),
        "E1641": lambda: reference.e1641(data),
        "E2890": lambda: reference.e2890(data),
        "OFW": lambda: reference.isoconversional(data, "OFW", LEVELS),
        "KAS": lambda: reference.isoconversional(data, "KAS", LEVELS),
        "Friedman": lambda: reference.isoconversional(data, "Friedman", LEVELS),
        "numerical fit": lambda: reference_fit_with_figure(data),
    }


def reference_fit_with_figure(data):
    """The fit and the figure the method draws (and shows) every time."""
    import matplotlib.pyplot as plt

    fit = reference.numerical_fit(data)
    for i, beta in enumerate(RATES):
        plt.plot(fit["T_levels"][i], fit["measured"][i], "o", label=f"act{beta}")
        plt.plot(fit["T_levels"][i], fit["simulated"][i], "-", label=f"sim{beta}")
    plt.xlabel("T(K)")
    plt.ylabel("Mass(%)")
    plt.legend()
    plt.show()
    plt.close()
    return fit


def best_time(call, repeats):
    best = float("inf")
    for _ in range(repeats):
        with contextlib.redirect_stdout(io.StringIO()):
            start = time.perf_counter()
            call()
            best = min(best, time.perf_counter() - start)
    return best


def machine():
    cpu = platform.processor() or "unknown CPU"
    try:
        with open("/proc/cpuinfo") as info:
            cpu = next(line.split(":", 1)[1].strip() for line in info
                       if line.startswith("model name"))
    except (OSError, StopIteration):
        pass
    return (f"{cpu}, {os.cpu_count()} logical CPUs, Python {platform.python_version()}, "
            f"numpy {np.__version__}")


def compare(sizes, repeats):
    import warnings

    warnings.simplefilter("ignore")
    tool = headless.load()
    print(f"machine: {machine()}")
    print(f"{len(RATES)} runs, {LEVELS} levels, no figures; tool: best of {repeats} "
          "(the fit: of 2), reference: best of 3 at 2,000 rows, else one run\n")
    print(f"{'rows':>8}  {'method':<14}{'tool s':>10}{'reference s':>13}{'ratio':>9}")
    for rows in sizes:
        data = bench_data(rows)
        ours, theirs = tool_calls(tool, data), reference_calls(data)
        for name in ours:
            slow = name == "numerical fit"
            t_tool = best_time(ours[name], 2 if slow else repeats)
            t_ref = best_time(theirs[name], 1 if slow or rows >= 20000 else 3)
            print(f"{rows:>8}  {name:<14}{t_tool:>10.4f}{t_ref:>13.4f}{t_ref / t_tool:>8.1f}x")


def one_size(rows, method):
    """Child process of --scaling: time one method once (after a warm-up) and report memory."""
    import warnings

    warnings.simplefilter("ignore")
    tool = headless.load()
    call = tool_calls(tool, bench_data(rows))[method]
    with contextlib.redirect_stdout(io.StringIO()):
        call()
    seconds = best_time(call, 2)
    peak_mb = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
    print(f"{seconds} {peak_mb}")


def scaling(sizes):
    print(f"machine: {machine()}\n")
    print(f"{'method':<14}" + "".join(f"{rows:>20}" for rows in sizes))
    print(f"{'':<14}" + "".join(f"{'s':>10}{'peak MB':>10}" for _ in sizes))
    for method in ("E698", "E1641", "E2890", "OFW", "KAS", "Friedman", "numerical fit"):
        cells = []
        for rows in sizes:
            out = subprocess.run([sys.executable, __file__, "--one", str(rows), method],
                                 capture_output=True, text=True, check=True).stdout.split()
            cells.append(f"{float(out[-2]):>10.4f}{float(out[-1]):>10.0f}")
        print(f"{method:<14}" + "".join(cells))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rows", type=int, nargs="+", default=[2000, 20000])
    parser.add_argument("--repeats", type=int, default=10)
    parser.add_argument("--scaling", action="store_true")
    parser.add_argument("--one", nargs=2, metavar=("ROWS", "METHOD"), help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.one:
        one_size(int(args.one[0]), args.one[1])
    elif args.scaling:
        scaling([2000, 20000, 200000])
    else:
        compare(args.rows, args.repeats)


if __name__ == "__main__":
    main()
