"""The export command in the real window: the export selection, the curve tables, the report
threads, the synchronous form inside the host's task marker, and exports that run beside other
work of the window.

Test files are noise-free first-order runs written here; the tables are checked against numpy's
savetxt of the values read back from those files, and of the window's own series.
"""

import errno
import io
import os
import threading
import time
from pathlib import Path

import numpy as np
import pytest
from scipy.special import expi

Corvane = pytest.importorskip("Corvane", reason="the host is not built")
T = Corvane._testing
import toolkit  # noqa: E402 - needs the host

R = 8.314
WORKBOOKS = ["Friedman.xlsx", "Ozawa-Flynn-Wall.xlsx", "E1641.xlsx", "E698.xlsx", "E2890.xlsx",
             "Kissinger-Akahira-Sunose.xlsx", "Kinetic-NOpt.xlsx"]
METHODS = ["ASTM E698", "ASTM E2890", "ASTM E1641", "Friedman", "Kissinger-Akahira-Sunose",
           "Ozawa-Flynn-Wall", "Kinetic NOpt"]
AXES = ["Time", "Temperature", "log Time"]
EXPORT_BRANCH = "Select Method Export Data"


# ---- test files -----------------------------------------------------------------------------


def first_order_mass(T, beta, E=150e3, log10_A=11.0, loss=24.0):
    """Mass in % of a first-order decomposition at `beta` K/min, A per minute, closed form."""
    x = E / (R * T)
    integral = T * np.exp(-x) + (E / R) * expi(-x)
    return 100 - loss * (1 - np.exp(-(10**log10_A / beta) * integral))


def write_run(path, beta, E=150e3, log10_A=11.0, rows=2000):
    """A noise-free first-order run in the standard format, 30 to 577 °C from time 0."""
    T = np.linspace(303.15, 850.0, rows)
    table = np.column_stack([(T - T[0]) / beta, T - 273.15, first_order_mass(T, beta, E, log10_A)])
    np.savetxt(path, table, delimiter=",", fmt="%.10g", header="Time/min,Temp/℃,Mass loss/%",
               comments="", encoding="utf-8")
    return str(path)


def heating_rates(n):
    return {3: [5, 10, 20], 4: [5, 10, 20, 40]}.get(n) or list(np.round(np.geomspace(2, 40, n), 1))


def write_runs(folder, n, names=None):
    folder.mkdir(parents=True, exist_ok=True)
    rates = heating_rates(n)
    names = names or [f"fo-{beta}K.txt" for beta in rates]
    return [write_run(folder / name, beta) for name, beta in zip(names, rates)]


# ---- driving the window ---------------------------------------------------------------------


class Exporter:
    """The main window, driven as a user drives it: files added through "Add new", export nodes
    ticked in the tree, the folder chosen in the host's dialog."""

    def __init__(self, window):
        self.window = window
        window.flag = 1  # the standard format

    def node(self, *texts):
        return toolkit.node(self.window, *texts)

    def add_files(self, paths):
        toolkit.add_files(self.window, [str(p) for p in paths])
        return self

    def select(self, curves=None, level_temperatures=False, methods=None):
        """Ticks export nodes: `curves` maps a group ("Signal", ...) to its axis texts, `methods`
        lists method texts (None leaves "Model-Free" unticked; [] ticks it alone)."""
        branch = self.node(EXPORT_BRANCH)
        groups = {branch.GetItem(p).Text: p for p in range(5)}
        wanted = {**{g: None for g in ("Signal", "Conversion", "Conversion Rate")},
                  **(curves or {})}
        wanted["MassConvtoTemp"] = [] if level_temperatures else None
        wanted["Model-Free"] = methods
        for text, children in wanted.items():
            group = branch.GetItem(groups[text])
            group.Checked = children is not None
            for i in range(group.Count):
                child = group.GetItem(i)
                child.Checked = children is not None and child.Text in children
        for text, children in wanted.items():
            assert branch.GetItem(groups[text]).Checked == (children is not None), text
        return self

    def select_all(self):
        return self.select({g: AXES for g in ("Signal", "Conversion", "Conversion Rate")}, True,
                           METHODS)

    def export(self, folder, synchronous=False):
        """Runs the export into `folder` (None cancels the dialog) and returns the time the
        handler took; the report threads may still be running."""
        T.answer("select_directory", str(folder) if folder else "")
        start = time.perf_counter()
        (self.window.OnExportData if synchronous else self.window.OnExportData2)(None)
        return time.perf_counter() - start


def wait_for_reports():
    Corvane._host.wait_for_threads()
    T.process_events(20)


LOG_START = [0]


def log_lines():
    """The host's log lines of this test."""
    return [(level, text) for level, text in T.log()[LOG_START[0]:]]


@pytest.fixture
def ui(tool, monkeypatch, tmp_path):
    LOG_START[0] = len(T.log())
    # The export opens its folder with xdg-open; this one only notes the folder it was given.
    bin_dir = tmp_path / "bin"
    bin_dir.mkdir()
    opener = bin_dir / "xdg-open"
    opener.write_text(f'#!/bin/sh\necho "$1" >> "{tmp_path / "opened.txt"}"\n')
    opener.chmod(0o755)
    monkeypatch.setenv("PATH", f"{bin_dir}{os.pathsep}{os.environ['PATH']}")
    return Exporter(tool)


def opened_folders(tmp_path):
    for _ in range(200):  # the opener runs on its own; give it a moment
        path = tmp_path / "opened.txt"
        if path.exists():
            return path.read_text().split("\n")[:-1]
        time.sleep(0.01)
    return []


def saved_text(columns, header=""):
    """What numpy's savetxt writes for these columns with the export's keywords."""
    out = io.BytesIO()
    np.savetxt(out, np.column_stack(columns), fmt="%.3f", delimiter=" ", newline="\n",
               header=header, footer="", comments="# ", encoding=None)
    return out.getvalue().decode("latin-1")


def read_back(path):
    table = np.loadtxt(path, delimiter=",", skiprows=1)
    return {"t": table[:, 0], "T": table[:, 1] + 273.15, "G": table[:, 2]}


# ---- the selection and its messages -----------------------------------------------------------


def folder_dialogs():
    return [kind for kind, _ in T.requests() if kind == "select_directory"]


def test_messages_and_cancel_stop_before_anything_is_written(ui, tmp_path):
    out = tmp_path / "out"
    out.mkdir()
    files = write_runs(tmp_path / "runs", 3)
    ui.add_files(files[:2])
    ui.select({"Signal": AXES}, methods=METHODS)
    T.reset()
    ui.export(out)
    assert T.messages() == ["checked file less than 3"] and folder_dialogs() == []
    T.reset()  # drops the answer that no dialog took

    ui.add_files(files[2:])
    ui.select({}, methods=None)
    branch = ui.node(EXPORT_BRANCH)
    for group in (0, 4):  # children ticked under unticked groups count for nothing
        branch.GetItem(group).Checked = True
        branch.GetItem(group).GetItem(0).Checked = True
        branch.GetItem(group).Checked = False
        branch.GetItem(group).GetItem(0).Checked = True
    T.reset()
    ui.export(out)
    assert T.messages() == ["please select methods from left treeview"] and folder_dialogs() == []
    T.reset()

    ui.select_all()
    ui.export(None)
    wait_for_reports()
    assert folder_dialogs() == ["select_directory"] and T.messages() == []
    assert not any(text.startswith("start export") for _, text in log_lines())
    assert list(out.iterdir()) == [] and opened_folders(tmp_path) == []


def test_curve_tables_are_savetxt_of_the_series(ui, tmp_path):
    files = write_runs(tmp_path / "runs", 3)
    ui.add_files(files).select({"Signal": ["Time", "log Time"], "Conversion": ["Temperature"],
                                "Conversion Rate": AXES}, level_temperatures=True)
    out = tmp_path / "out"
    out.mkdir()
    (out / "Signal").mkdir()
    (out / "Signal" / "keep.txt").write_text("other file")
    ui.export(out)
    wait_for_reports()
    assert ("ok", "start export data . . .") in log_lines()
    assert opened_folders(tmp_path) == [str(out)]
    assert sorted(p.name for p in out.iterdir()) == ["Conversion", "ConversionRate",
                                                     "MassConvtoTemp", "Signal"]

    window = ui.window
    tgdata, n = window.ImportTGData(",".join(files))
    rate = {a: window.slfplot_DMassConv(TGData=tgdata, n_eachfile=n, option=o)
            for a, o in [("Time", 1), ("Temperature", 2), ("log Time", 3)]}
    levels = window.slfplot_MassConvtoTemp(TGData=tgdata, n_eachfile=n)
    for i, path in enumerate(files):
        stem, run = Path(path).stem, read_back(path)
        conversion = (run["G"].max() - run["G"]) / (run["G"].max() - run["G"].min()) * 100
        expected = {
            f"Signal/{stem}_Signal_Time.txt": saved_text([run["t"], run["G"]]),
            f"Signal/{stem}_Signal_log Time.txt": saved_text([run["t"], run["G"]]),
            f"Conversion/{stem}_Conversion_Temperature.txt": saved_text([run["T"], conversion]),
            f"MassConvtoTemp/{stem}_MassConvto_Temp.txt": saved_text(
                [levels[0][i], levels[1][i], levels[2][i], levels[3][i]],
                header="xleft yleft xright yright"),
        }
        for axis in AXES:
            expected[f"ConversionRate/{stem}_Conversion_Rate_{axis}.txt"] = saved_text(
                [rate[axis][0][i], rate[axis][1][i]])
        for name, text in expected.items():
            assert (out / name).read_bytes().decode("ascii") == text, name
        assert len((out / f"ConversionRate/{stem}_Conversion_Rate_Time.txt").read_text()
                   .splitlines()) == len(run["t"]) - 1
    assert (out / "Signal" / "keep.txt").read_text() == "other file"
    assert sorted(p.name for p in (out / "Signal").iterdir()) == sorted(
        ["keep.txt"] + [f"{Path(f).stem}_Signal_{a}.txt" for f in files for a in ("Time", "log Time")])


def test_group_without_axes_and_methods_alone_write_no_tables(ui, tmp_path):
    ui.add_files(write_runs(tmp_path / "runs", 3))
    out = tmp_path / "out"
    out.mkdir()
    ui.select({"Signal": []}, methods=[])
    ui.export(out)
    wait_for_reports()
    assert T.messages() == [] and list(out.iterdir()) == []
    assert [text for _, text in log_lines() if "export" in text] == ["start export data . . ."]
    assert opened_folders(tmp_path) == [str(out)]


@pytest.mark.parametrize("names, stems", [
    (["run1.xlsx.txt", "run2.csv", "a.txt.csv"], ["run1", "run2", "a"]),
    # stems that would collide keep their whole names
    (["a.txt", "a.csv", "b.txt"], ["a.txt", "a.csv", "b"]),
], ids=["extensions", "colliding stems"])
def test_stems_name_the_tables_and_the_reports(ui, tmp_path, names, stems):
    files = write_runs(tmp_path / "runs", 3, names)
    out = tmp_path / "out"
    out.mkdir()
    ui.add_files(files).select({"Signal": ["Time"]}, methods=["ASTM E698"])
    ui.export(out)
    wait_for_reports()
    assert sorted(p.name for p in (out / "Signal").iterdir()) == sorted(
        f"{s}_Signal_Time.txt" for s in stems)
    for path, stem in zip(files, stems):
        run = read_back(path)
        assert (out / "Signal" / f"{stem}_Signal_Time.txt").read_text() == saved_text(
            [run["t"], run["G"]])
    openpyxl = pytest.importorskip("openpyxl")
    result = openpyxl.load_workbook(out / "E698.xlsx")["result"]
    assert result["A3"].value == "raw data:" + ",".join(stems)


def test_import_that_stops_early_ends_the_export(ui, tmp_path):
    files = write_runs(tmp_path / "runs", 3)
    ui.add_files(files).select_all()
    Path(files[1]).write_text("not a test file\n")
    out = tmp_path / "out"
    out.mkdir()
    ui.export(out)
    wait_for_reports()
    assert any(m.startswith(f"read {files[1]} error") for m in T.messages())
    assert not any("export" in text for _, text in log_lines()), log_lines()
    assert list(out.iterdir()) == [] and opened_folders(tmp_path) == []


def test_export_goes_on_without_a_file_browser(ui, tmp_path, monkeypatch):
    monkeypatch.setenv("PATH", str(tmp_path / "nowhere"))
    ui.add_files(write_runs(tmp_path / "runs", 3)).select({"Signal": ["Time"]}, methods=[])
    out = tmp_path / "out"
    out.mkdir()
    ui.export(out)
    assert len(list((out / "Signal").iterdir())) == 3


# ---- reports on threads, and beside other work of the window -------------------------------------


def success_lines(folder):
    return [("ok", f"export {os.path.join(str(folder), name)} success") for name in WORKBOOKS]


def test_reports_start_in_order_and_the_handler_never_waits_for_them(ui, tmp_path):
    ui.add_files(write_runs(tmp_path / "runs", 3)).select_all()
    out = tmp_path / "out"
    out.mkdir()
    # A report of an earlier export holds the lock: the click still returns at once.
    release = threading.Event()
    holder = toolkit.hold_tool_lock(release)
    took = ui.export(out)
    waiting = [t._target.__name__ for t in threading.enumerate() if getattr(t, "_target", None)
               and t is not holder]
    release.set()
    wait_for_reports()
    assert took < 5, f"the handler took {took:.1f} s while a report held the lock"
    assert waiting == ["exportFriedman", "exportOFW", "exportE1641", "exportE698", "exportE2890",
                       "exportKAS", "export_KineticNOpt"]
    assert sorted(line for line in log_lines() if "success" in line[1]) == sorted(
        success_lines(out))
    assert sorted(p.name for p in out.glob("*.xlsx")) == sorted(WORKBOOKS)


def host_reports_thread_errors(monkeypatch):
    """The host's report of an uncaught thread exception, as the desktop program has it: pytest
    sets its own for the body of each test."""
    monkeypatch.setattr(threading, "excepthook", Corvane._host.excepthook)


def test_failing_report_logs_its_error_and_the_others_are_written(ui, tmp_path, monkeypatch):
    host_reports_thread_errors(monkeypatch)
    ui.add_files(write_runs(tmp_path / "runs", 3)).select(methods=METHODS)
    out = tmp_path / "out"
    (out / "E2890.xlsx").mkdir(parents=True)  # the workbook cannot take the place of a folder
    ui.export(out)
    wait_for_reports()
    lines = log_lines()
    failed = [text for level, text in lines if level == "error" and "failed" in text]
    assert len(failed) == 1 and failed[0].startswith(f"export {out / 'E2890.xlsx'} failed: ")
    assert len([text for level, text in lines if text.startswith("Exception in thread")]) == 1
    assert sorted(line for line in lines if "success" in line[1]) == sorted(
        line for line in success_lines(out) if "E2890" not in line[1])
    assert sorted(p.name for p in out.iterdir()) == sorted(WORKBOOKS)  # no temporary file left
    assert (out / "E2890.xlsx").is_dir()


# How a report writer runs, where its error goes (to the caller, or to the interpreter's report
# of an uncaught thread exception), and whether the report after it (E2890) is still written.
WRITER_ROUTES = {
    "direct call": (lambda ui, out, runs: ui.window.exportE698(
        *ui.window.ImportTGData(",".join(runs)), ["a", "b", "c"], str(out)), "caller", False),
    "report thread": (lambda ui, out, runs: (ui.export(out), wait_for_reports()), "thread", True),
    "synchronous export": (lambda ui, out, runs: ui.export(out, synchronous=True), "caller",
                           False),
}


@pytest.mark.parametrize("route", WRITER_ROUTES)
def test_a_failing_writer_logs_one_line_and_passes_its_error_on(ui, tmp_path, monkeypatch, route):
    host_reports_thread_errors(monkeypatch)
    run, ends_in, goes_on = WRITER_ROUTES[route]
    runs = write_runs(tmp_path / "runs", 3)
    ui.add_files(runs).select(methods=["ASTM E698", "ASTM E2890"])
    out = tmp_path / "out"
    book = out / "E698.xlsx"
    book.mkdir(parents=True)  # the workbook cannot take the place of a folder
    raised = None
    try:
        run(ui, out, runs)
    except OSError as error:
        raised = error
    T.process_events(20)
    told = f"export {book} failed: the workbook could not be written: is a directory"
    error = f"[Errno {errno.EISDIR}] Is a directory: '{book}'"
    errors = [text for level, text in log_lines() if level == "error"]
    if ends_in == "caller":
        assert (type(raised), str(raised), errors) == (IsADirectoryError, error, [told])
    else:
        assert raised is None and len(errors) == 2 and errors[0] == told
        assert errors[1].startswith("Exception in thread ")
        assert errors[1].endswith(f": IsADirectoryError: {error}")
    assert (out / "E2890.xlsx").is_file() == goes_on


class RecordingApp:
    """The host's application object, noting the task-marker calls of the tool."""

    def __init__(self, app):
        self._app, self.calls = app, []

    def enter_main_thread_task(self, text):
        self.calls.append(("enter", text))
        self._app.enter_main_thread_task(text)

    def leave_main_thread_task(self):
        self.calls.append(("leave",))
        self._app.leave_main_thread_task()

    def __getattr__(self, name):
        return getattr(self._app, name)


@pytest.fixture
def task_marker(monkeypatch):
    app = RecordingApp(Corvane.app)
    monkeypatch.setattr(Corvane, "app", app)
    return app.calls


def test_synchronous_export_runs_six_reports_inside_the_task_marker(ui, tmp_path, task_marker):
    ui.add_files(write_runs(tmp_path / "runs", 3)).select({"Signal": ["Time"]}, methods=METHODS)
    out = tmp_path / "out"
    out.mkdir()
    ui.export(out, synchronous=True)
    assert task_marker == [("enter", "start export Data")] + [
        ("enter", f"start export {m}") for m in ["Friedman", "Ozawa-Flynn-Wall", "ASTM E1641",
                                                 "ASTM E698", "ASTM E2890",
                                                 "Kissinger-Akahira-Sunose"]] + [("leave",)]
    T.process_events(20)
    assert [line for line in log_lines() if "success" in line[1]] == success_lines(out)[:6]
    assert not any(text.startswith("start export") for _, text in log_lines())
    assert sorted(p.name for p in out.glob("*.xlsx")) == sorted(WORKBOOKS[:6])
    assert opened_folders(tmp_path) == []


def test_synchronous_export_leaves_the_task_marker_on_every_exit(ui, tmp_path, task_marker):
    ui.add_files(write_runs(tmp_path / "runs", 3)).select(methods=["ASTM E698", "ASTM E2890"])
    out = tmp_path / "out"
    (out / "E698.xlsx").mkdir(parents=True)
    with pytest.raises(IsADirectoryError):  # a failing report: the next one does not run
        ui.export(out, synchronous=True)
    assert task_marker[-1] == ("leave",) and task_marker.count(("leave",)) == 1
    assert not (out / "E2890.xlsx").exists()

    del task_marker[:]
    ui.select({"Signal": ["Time"]})
    (out / "Signal").write_text("a file where the folder should be")
    with pytest.raises(OSError):
        ui.export(out, synchronous=True)
    assert task_marker == [("enter", "start export Data"), ("leave",)]


def workbook_pictures(folder):
    openpyxl = pytest.importorskip("openpyxl")
    pictures = {}
    for name in WORKBOOKS:
        sheet = openpyxl.load_workbook(folder / name)["数据图谱"]
        pictures[name] = [image._data() for image in sheet._images]
    return pictures


def test_pictures_and_a_second_export_during_an_export_mix_no_figure(ui, tmp_path):
    ui.add_files(write_runs(tmp_path / "runs", 3)).select(methods=METHODS)
    folders = [tmp_path / name for name in ("quiet", "first", "second")]
    for folder in folders:
        folder.mkdir()
    ui.export(folders[0])
    wait_for_reports()
    quiet = workbook_pictures(folders[0])

    toolkit.select(ui.window, "Model-Free Analysis", "Kissinger-Akahira-Sunose")
    ui.export(folders[1])
    ui.export(folders[2])
    for button in ["Button11", "Button12", "Button13"] * 3:
        T.click(getattr(ui.window, button))
        T.process_events(30)
    wait_for_reports()
    for folder in folders[1:]:
        assert workbook_pictures(folder) == quiet, folder.name
    assert not [line for line in log_lines() if line[0] == "error"]
    assert sum(type(w).__name__ == "Pictest" for w in T.windows()) == 9


def test_closing_the_window_during_an_export(ui, tmp_path):
    ui.add_files(write_runs(tmp_path / "runs", 3)).select(methods=METHODS)
    out = tmp_path / "out"
    out.mkdir()
    ui.export(out)
    T.close(ui.window)
    wait_for_reports()
    assert sorted(line for line in log_lines() if "success" in line[1]) == sorted(
        success_lines(out))
    assert sorted(p.name for p in out.iterdir()) == sorted(WORKBOOKS)
