"""Times a full export in the real host: every curve table and all seven workbooks, and prints
how long the window paused and what share of the work ran outside matplotlib and openpyxl.

    /usr/bin/python3 bench/export.py                  # the three sample test files
    /usr/bin/python3 bench/export.py --runs 14        # 14 noise-free first-order runs
    /usr/bin/python3 bench/export.py FILE FILE FILE   # test files of the standard format

1. The export as the "Export Data" button runs it: the tables on the window's thread, then one
   report thread per method. Timed from the click until the last report has logged its line; the
   window's thread meanwhile handles its events in slices of 10 ms, and the longest time it could
   not get back to them is printed as its longest pause.
2. The same export on one thread (the synchronous form and the numerical-fit report), with every
   entry point of matplotlib's pyplot and of openpyxl that the tool reaches timed; what those
   calls take (Pillow and numpy under them included) is the libraries' time, the rest is the share
   outside them. Only the entry points are timed, so the timing adds little (the plain run's
   time is printed beside it).

Each figure is the median of three runs, after one run to warm up.
"""

import argparse
import collections
import contextlib
import functools
import itertools
import os
import platform
import shutil
import statistics
import sys
import tempfile
import threading
import time
from pathlib import Path

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
REPO = Path(__file__).resolve().parents[1]
BUILD = Path(os.environ.get("KINVERA_BUILD_DIR", REPO / "build"))
sys.path[:0] = [str(BUILD / "host"), str(BUILD / "Kinvera"), str(REPO / "tests" / "py")]

REPEATS = 3
METHODS = ["ASTM E698", "ASTM E2890", "ASTM E1641", "Friedman", "Kissinger-Akahira-Sunose",
           "Ozawa-Flynn-Wall", "Kinetic NOpt"]


def open_window(files):
    import Corvane

    T = Corvane._testing
    T.enable()
    Corvane._host.set_toolbox_path(str(BUILD / "Kinvera"))
    import Kinvera

    window = Kinvera.Kinvera()
    window.Show()
    window.flag = 1
    T.answer("open_files", [str(f) for f in files])
    T.click_node(window.TreeView1.TopItem.GetItem(0).GetItem(0))
    T.process_events()
    branch = window.TreeView1.TopItem.GetItem(2)
    for p in range(5):
        branch.GetItem(p).Checked = True
        for i in range(branch.GetItem(p).Count):
            branch.GetItem(p).GetItem(i).Checked = True
    return window, T


def threaded_export(window, T, folder):
    """Seconds from the click to the last report line, and the longest pause of the window."""
    import Corvane

    reports = len(METHODS)
    log_start = len(T.log())
    T.answer("select_directory", str(folder))
    start = time.perf_counter()
    window.OnExportData2(None)
    clicked = time.perf_counter()
    longest, last = clicked - start, clicked
    while sum("export " in text for _, text in T.log()[log_start:]) < reports + 1:
        T.process_events(10)
        now = time.perf_counter()
        longest = max(longest, now - last - 0.010)
        last = now
    total = time.perf_counter() - start
    Corvane._host.wait_for_threads()
    errors = [text for level, text in T.log()[log_start:] if level == "error"]
    if errors:
        raise SystemExit("a report failed: " + errors[0])
    return total, clicked - start, longest


def export_on_one_thread(window, T, folder):
    """Seconds of the export on the calling thread: the synchronous form and the fit's report."""
    T.answer("select_directory", str(folder))
    start = time.perf_counter()
    window.OnExportData(None)
    names = window.getcheckedfile()
    tgdata, n = window.ImportTGData(",".join(window.filepathdict[k] for k in names))
    window.export_KineticNOpt(tgdata, n, [k.rsplit(".", 1)[0] for k in names], str(folder))
    return time.perf_counter() - start


class LibraryClock:
    """Time spent in calls into a library, counted once however deeply they nest."""

    def __init__(self):
        self.seconds = collections.Counter()
        self.depth = 0

    def timed(self, library, call):
        @functools.wraps(call)
        def timed_call(*args, **kwargs):
            if self.depth:
                return call(*args, **kwargs)
            self.depth += 1
            start = time.perf_counter()
            try:
                return call(*args, **kwargs)
            finally:
                self.seconds[library] += time.perf_counter() - start
                self.depth -= 1

        return timed_call

    def timed_property(self, library, prop):
        fset = prop.fset and self.timed(library, prop.fset)
        return property(self.timed(library, prop.fget), fset)

    def timed_descriptor(self, library, descriptor):
        clock = self

        class Timed:
            def __get__(self, obj, owner=None):
                return clock.timed(library, descriptor.__get__)(obj, owner)

            def __set__(self, obj, value):
                clock.timed(library, descriptor.__set__)(obj, value)

        return Timed()


@contextlib.contextmanager
def library_clock():
    """Times every pyplot function and the openpyxl calls that the tool and the readers make."""
    import matplotlib.pyplot as plt
    import openpyxl
    import openpyxl.cell.cell
    import openpyxl.drawing.image
    import openpyxl.styles
    import openpyxl.worksheet.worksheet

    clock = LibraryClock()
    undo = []

    def patch(owner, name, value):
        undo.append((owner, name, vars(owner).get(name, undo)))  # undo: not the owner's own
        setattr(owner, name, value)

    for name, value in list(vars(plt).items()):
        if callable(value) and getattr(value, "__module__", "") == "matplotlib.pyplot" \
                and not isinstance(value, type):
            patch(plt, name, clock.timed("matplotlib", value))
    # openpyxl as the tool reaches it: its own calls inside stay untimed, so that nothing is
    # added to the library's time.
    patch(openpyxl, "load_workbook", clock.timed("openpyxl", openpyxl.load_workbook))
    entry_points = {
        openpyxl.Workbook: ["__init__", "active", "create_sheet", "sheetnames", "save"],
        openpyxl.worksheet.worksheet.Worksheet: ["title", "cell", "append", "add_image",
                                                 "max_row"],
        openpyxl.cell.cell.Cell: ["value", "font"],
        openpyxl.styles.Font: ["__init__"],
        openpyxl.drawing.image.Image: ["__init__"],
    }
    for cls, names in entry_points.items():
        for name in names:
            value = next(vars(k)[name] for k in cls.__mro__ if name in vars(k))
            if isinstance(value, property):
                patch(cls, name, clock.timed_property("openpyxl", value))
            elif hasattr(type(value), "__set__"):
                patch(cls, name, clock.timed_descriptor("openpyxl", value))
            else:
                patch(cls, name, clock.timed("openpyxl", value))
    try:
        yield clock.seconds
    finally:
        for owner, name, value in reversed(undo):
            if value is undo:
                delattr(owner, name)
            else:
                setattr(owner, name, value)


def first_order_files(folder, n):
    from test_export import write_runs

    return write_runs(folder, n)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("files", nargs="*", help="test files of the standard format")
    parser.add_argument("--runs", type=int, help="noise-free first-order runs instead")
    args = parser.parse_args()
    work = Path(tempfile.mkdtemp(prefix="kinvera-export-"))
    try:
        if args.runs:
            files = first_order_files(work / "runs", args.runs)
        else:
            files = args.files or sorted((BUILD / "Kinvera" / "file" / "Standard").glob("*"))
        window, T = open_window(files)
        numbers = itertools.count()

        def fresh():
            folder = work / f"export{next(numbers)}"
            folder.mkdir()
            return folder

        threaded_export(window, T, fresh())
        threaded = sorted(threaded_export(window, T, fresh()) for _ in range(REPEATS))
        total, handler, _ = threaded[REPEATS // 2]
        pause = max(run[2] for run in threaded)
        plain = statistics.median(export_on_one_thread(window, T, fresh())
                                  for _ in range(REPEATS))
        timed = []
        for _ in range(REPEATS):
            with library_clock() as inside:
                seconds = export_on_one_thread(window, T, fresh())
            timed.append((seconds, dict(inside)))
        seconds, inside = sorted(timed, key=lambda run: run[0])[REPEATS // 2]
        print(f"machine: {platform.processor() or platform.machine()}, {os.cpu_count()} CPUs, "
              f"{platform.system()} {platform.release()}, Python {platform.python_version()}")
        print(f"test files: {len(files)}; every table and all {len(METHODS)} workbooks")
        print(f"full export: {total:.2f} s (the click itself {handler:.2f} s); "
              f"longest pause of the window while reports were written: {pause * 1000:.0f} ms")
        print(f"on one thread: {seconds:.2f} s with the library calls timed ({plain:.2f} s plain)")
        outside = seconds - sum(inside.values())
        for name, value in [("matplotlib", inside["matplotlib"]),
                            ("openpyxl", inside["openpyxl"]), ("outside", outside)]:
            print(f"  {name:<10} {value:6.2f} s  {value / seconds:6.1%}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
