"""A whole analysis in the real window, off the screen, as a user would do it.

Chooses the standard format, adds the three sample runs, opens the seven methods and prints each
result grid, exports every curve table and all seven workbooks into the output folder, and saves
a screenshot there. Exits with 1 when any step failed.

    demo.py [--build BUILD_DIR] [--out OUT_DIR]
"""

import argparse
import json
import os
import sys
import tempfile
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
METHODS = ["ASTM E698", "ASTM E2890", "ASTM E1641", "Friedman", "Kissinger-Akahira-Sunose",
           "Ozawa-Flynn-Wall", "Kinetic NOpt"]
EXPORT_GROUPS = ["Signal", "Conversion", "Conversion Rate", "MassConvtoTemp", "Model-Free"]
WORKBOOKS = 7


def offscreen_screen():
    """An offscreen screen of 1920 x 1080 pixels (the plain one is 800 x 600)."""
    config = {"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1920, "height": 1080,
                           "logicalDpiX": 96, "logicalDpiY": 96}]}
    handle, path = tempfile.mkstemp(suffix=".json")
    with os.fdopen(handle, "w") as f:
        json.dump(config, f)
    return path


class Demo:
    def __init__(self, build, out):
        self.failures = []
        self.out = out
        tool_dir = build / "Kinvera"
        sys.path[:0] = [str(build / "host"), str(tool_dir)]
        from Corvane import _host, _testing

        self.ui = _testing
        _testing.enable(True)  # messages are recorded; dialogs are answered below
        _host.set_toolbox_path(str(tool_dir))
        import Kinvera

        self.samples = sorted(str(p) for p in (tool_dir / "file" / "Standard").glob("Caoh2-*"))
        Kinvera.run_app()
        self.ui.process_events(100)
        self.window = next(w for w in self.ui.windows() if type(w).__name__ == "Kinvera")

    def step(self, name, action):
        seen = len(self.ui.messages())
        try:
            action()
            news = self.ui.messages()[seen:]
            if news:
                raise RuntimeError("the window said: " + " | ".join(news))
            print(f"ok    {name}")
        except Exception as error:  # a failed step is reported and the demo goes on
            self.failures.append(name)
            print(f"FAIL  {name}: {error}")

    def node(self, *texts):
        current = self.window.TreeView1.TopItem
        for text in texts:
            current = next(current.GetItem(i) for i in range(current.Count)
                           if current.GetItem(i).Text == text)
        return current

    def click(self, control):
        self.ui.click(control)
        self.ui.process_events()

    def choose_standard_format(self):
        dialog = next(w for w in self.ui.windows() if type(w).__name__ == "DataFormat")
        self.click(dialog.Button2)
        assert self.window.flag == 1, "the format stayed the fixed one"

    def add_samples(self):
        assert len(self.samples) == 3, "the tool folder holds no sample files"
        self.ui.answer("open_files", self.samples)
        self.ui.click_node(self.node("Source Data", "Add new"))
        self.ui.process_events()
        names = [c.name for c in self.window.CvCurve1]
        assert names == [Path(p).name for p in self.samples], f"curves on show: {names}"

    def open_method(self, text):
        self.ui.click_node(self.node("Model-Free Analysis", text))
        self.ui.process_events()
        grid = self.window.StringGrid2
        rows = [grid.GetCell(0, row) for row in range(5)]
        print("      " + " / ".join(r for r in rows if r))
        assert rows[1], "the result grid stayed empty"
        self.ui.screenshot(self.window, str(self.out / f"view-{text.replace(' ', '_')}.png"))

    def export(self):
        for text in EXPORT_GROUPS:
            self.ui.toggle_check(self.node("Select Method Export Data", text))
        self.ui.process_events()
        self.ui.answer("select_directory", str(self.out))
        before = set(threading.enumerate())
        self.click(self.window.Button17)
        deadline = time.monotonic() + 600
        while any(t.is_alive() for t in set(threading.enumerate()) - before):
            assert time.monotonic() < deadline, "the reports did not finish within 10 minutes"
            self.ui.process_events(100)
        self.ui.process_events(100)
        workbooks = sorted(p.name for p in self.out.glob("*.xlsx"))
        errors = [text for level, text in self.ui.log() if level == "error"]
        assert not errors, "the log holds errors: " + " | ".join(errors)
        assert len(workbooks) == WORKBOOKS, f"workbooks written: {workbooks}"
        tables = sorted(p.parent.name for p in self.out.glob("*/*.txt"))
        assert {"Signal", "Conversion", "ConversionRate", "MassConvtoTemp"} <= set(tables), tables

    def run(self):
        self.out.mkdir(parents=True, exist_ok=True)
        self.step("standard format chosen", self.choose_standard_format)
        self.step("three samples added", self.add_samples)
        for text in METHODS:
            self.step(f"{text} opened", lambda text=text: self.open_method(text))
        self.step(f"everything exported into {self.out}", self.export)
        self.step("screenshot saved",
                  lambda: self.ui.screenshot(self.window, str(self.out / "kinvera.png")))
        print("done" if not self.failures else f"{len(self.failures)} step(s) failed")
        return 1 if self.failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, default=ROOT / "build")
    parser.add_argument("--out", type=Path, default=ROOT / "out")
    args = parser.parse_args()
    if os.environ.get("QT_QPA_PLATFORM", "offscreen") == "offscreen":
        os.environ["QT_QPA_PLATFORM"] = f"offscreen:configfile={offscreen_screen()}"
    return Demo(args.build.resolve(), args.out.resolve()).run()


if __name__ == "__main__":
    sys.exit(main())
