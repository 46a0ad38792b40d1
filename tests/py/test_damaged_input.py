"""Damaged test files and wrong arguments give messages or exceptions, never a crash or a hang,
and the window works afterwards."""

import random
import re
import time
from pathlib import Path

import numpy as np
import pytest

from test_data import write_xls, write_xlsx
from test_views import T, Corvane, Tool, write_run

VIEWS = [(0, 0), (1, 1), (2, 2), (3, 3), (0, 2)]
METHODS = [(1, i) for i in range(7)]  # the seven method nodes under "Model-Free Analysis"
STEP_BUDGET = 60.0  # seconds one damaged set may take through every view and method


def damage(kind, path, rng):
    """Rewrites a good standard-format file in a damaged form."""
    lines = path.read_text(encoding="utf-8").splitlines()
    header, rows = lines[0], lines[1:]
    if kind == "empty":
        path.write_text("")
    elif kind == "header only":
        path.write_text(header + "\n")
    elif kind == "truncated":
        path.write_text("\n".join(lines[: len(lines) // 3]) + "\n" + rows[-1][:5])
    elif kind == "binary":
        path.write_bytes(bytes(rng.randrange(256) for _ in range(4000)))
    elif kind in ("nan", "inf", "huge"):
        value = {"nan": "nan", "inf": "inf", "huge": "1e308"}[kind]
        for k in rng.sample(range(len(rows)), 5):
            fields = rows[k].split("\t")
            fields[rng.randrange(3)] = value
            rows[k] = "\t".join(fields)
        path.write_text("\n".join([header] + rows))
    elif kind == "constant mass":
        data = np.loadtxt(path, skiprows=1)
        data[:, 2] = 100.0
        np.savetxt(path, data, delimiter="\t", header=header, comments="")
    elif kind == "reversed rows":
        path.write_text("\n".join([header] + rows[::-1]))
    elif kind == "few rows":
        path.write_text("\n".join(lines[:6]))


KINDS = ["empty", "header only", "truncated", "binary", "nan", "inf", "huge", "constant mass",
         "reversed rows", "few rows"]


def walk(ui):
    """Every view and every method on the files loaded now, as the user reaches them; an error
    is shown as a message, as the host shows every handler's error."""
    w = ui.window
    for x_item, y_item in VIEWS:
        T.choose(w.ComboBox1, x_item)
        T.choose(w.ComboBox2, y_item)
    T.choose(w.ComboBox1, 0)
    T.choose(w.ComboBox2, 1)
    T.click(w.Button19)  # smoothing "3"
    T.click(w.Button23)  # derivative
    for path in METHODS:
        T.click_node(ui.node(*path))
    T.process_events()


@pytest.fixture
def ui(tool):
    return Tool(tool)


@pytest.mark.parametrize("kind", KINDS)
def test_a_damaged_file_gives_messages_only_and_the_window_goes_on(ui, tmp_path, kind):
    rng = random.Random(f"damaged {kind}")
    paths = [write_run(tmp_path / f"run{b:02d}.txt", b, centre=430 + 2 * b)["path"]
             for b in (5, 10, 20)]
    damage(kind, paths[rng.randrange(3)], rng)
    started = time.monotonic()
    ui.add_files(paths)
    walk(ui)
    assert time.monotonic() - started < STEP_BUDGET

    ui.clear()
    T.reset()
    good = [write_run(tmp_path / f"good{b:02d}.txt", b, centre=430 + 2 * b)["path"]
            for b in (5, 10, 20)]
    ui.add_files(good)
    T.click_node(ui.node(1, 4))  # Kissinger-Akahira-Sunose
    T.process_events()
    assert ui.window.StringGrid2.GetCell(0, 1).startswith("average(E)")
    assert T.messages() == []




def select_methods(ui, names):
    """Clicks the method nodes of the given names, in the tree's order."""
    group = ui.node(1)
    for i in range(group.Count):
        if group.GetItem(i).Text in names:
            T.click_node(group.GetItem(i))
    T.process_events()


def test_runs_that_no_method_can_use_are_refused_in_the_users_words(ui, tmp_path, capsys):
    one = write_run(tmp_path / "run10.txt", 10)["path"]
    copies = [one] + [one.with_name(f"copy{k}.txt") for k in (1, 2)]
    for copy in copies[1:]:
        copy.write_bytes(one.read_bytes())
    fitted = ["ASTM E698", "ASTM E2890", "ASTM E1641", "Friedman", "Kissinger-Akahira-Sunose",
              "Ozawa-Flynn-Wall"]  # a straight line over the heating rates
    # Copies of one run, and runs of one heating programme whose masses differ: no method can
    # give a number, where scipy refused the copies and the others gave an E of about zero.
    repeats = [write_run(tmp_path / f"same{k}.txt", 10, centre=430 + 10 * k)["path"]
               for k in range(3)]
    for runs in (copies, repeats):
        ui.clear()
        ui.add_files(runs)
        T.reset()
        select_methods(ui, fitted + ["Kinetic NOpt"])
        assert T.messages() == [f"{m}: every test file heats at 10 K/min; the runs need "
                                "different heating rates" for m in fitted + ["Kinetic NOpt"]]

    # Different heating rates, but one mass curve over temperature: every level and peak lies at
    # one temperature, where scipy refused to draw its line.
    ui.clear()
    ui.add_files([write_run(tmp_path / f"one{b:02d}.txt", b)["path"] for b in (5, 10, 20)])
    T.reset()
    select_methods(ui, fitted)
    assert T.messages() == [f"{m}: every test file gives the same temperature, so no line runs "
                            "across the heating rates; check the files and their heating rates"
                            for m in fitted]

    ui.clear()
    paths = [write_run(tmp_path / f"run{b:02d}.txt", b)["path"] for b in (5, 10, 20)]
    data = np.loadtxt(paths[1], skiprows=1)
    data[:, 2] = 100.0
    np.savetxt(paths[1], data, delimiter="\t", header="Temp\tTime\tloss", comments="")
    ui.add_files(paths)
    T.reset()
    select_methods(ui, fitted + ["Kinetic NOpt"])
    lost = "test file 2 (run10.txt): it loses no mass, so its conversion is not defined"
    assert T.messages() == [lost] * 7
    with pytest.raises(ValueError, match=f"^{re.escape(lost)}$"):
        ui.choose(3, 3)  # ConvtoTemp
    assert "Traceback" not in "".join(text for _, text in T.log())


def test_a_run_that_loses_no_mass_has_no_conversion_on_any_route(ui, tmp_path):
    paths = [write_run(tmp_path / f"run{b:02d}.txt", b, centre=430 + 2 * b)["path"]
             for b in (5, 10, 20, 40)]
    data = np.loadtxt(paths[1], skiprows=1)
    data[:, 2] = 100.0
    np.savetxt(paths[1], data, delimiter="\t", header="Temp\tTime\tloss", comments="")
    lost = "test file 2 (run10.txt): it loses no mass, so its conversion is not defined"
    w = ui.add_files(paths)

    def tick_in_the_tree():  # the file's box ticked again while the others' conversion is shown
        ui.uncheck(1)
        ui.choose(0, 1)
        assert len(w.CvCurve1) == 3
        T.reset()
        T.toggle_check(ui.node(0, 0, 1))

    routes = {f"axis pair {x}, {y}": (lambda x=x, y=y: ui.choose(x, y))
              for y in (1, 2) for x in range(3)}
    routes["tick in the tree"] = tick_in_the_tree
    told = {}
    for route, act in routes.items():
        T.reset()
        try:
            act()
            T.process_events()
        except ValueError as error:
            told[route] = [str(error)]
        else:
            told[route] = list(T.messages())
        shown = list(w.CvCurve1)
        # the smoothing and derivative buttons over the refused view find nothing to act on
        T.reset()
        ui.smooth("3")
        ui.derive()
        told[route] += [*T.messages(), f"{len(shown)} curves on show, then {len(w.CvCurve1)}"]
    assert told == {route: [lost, "0 curves on show, then 0"] for route in routes}


def test_a_run_too_short_is_named_by_its_file(ui, tmp_path):
    paths = [write_run(tmp_path / f"run{b:02d}.txt", b)["path"] for b in (5, 10, 20)]
    short = np.loadtxt(paths[1], skiprows=1)[[0, 400, 800, 1200]]
    np.savetxt(paths[1], short, delimiter="\t", header="Temp\tTime\tloss", comments="")
    w = ui.add_files(paths)
    group = ui.node(1)
    T.click_node(next(group.GetItem(i) for i in range(group.Count)
                      if group.GetItem(i).Text == "Friedman"))
    T.process_events()
    assert ui.messages() == ["test file 2 (run10.txt): it has 4 rows; Friedman needs at least 11"]
    with pytest.raises(ValueError, match=r"^test file 2 \(run10.txt\): it has 4 rows; Conversion "
                                         "Rate needs at least 5$"):
        ui.choose(0, 2)  # the conversion rate over temperature
    ui.choose(0, 0)  # mass over temperature: the 4 rows as they are
    T.reset()
    ui.smooth("3")
    assert ui.messages() == ['run10.txt: its curve has 4 points; smoothing "3" needs at least 5']
    # a report writer knows the files by the stems it is given, and logs why it stopped
    tgdata, n = w.ImportTGData(",".join(str(p) for p in paths))
    with pytest.raises(ValueError, match=r"^test file 2 \(run10\): it has 4 rows; Friedman"):
        w.exportFriedman(tgdata, n, ["run05", "run10", "run20"], str(tmp_path))
    level, line = T.log()[-1]
    assert level == "error" and line.startswith(
        f"export {tmp_path / 'Friedman.xlsx'} failed: test file 2 (run10): it has 4 rows; Friedman")


def test_wrong_arguments_raise(tool):
    good = write_run_data()
    texts = ["a", "b", "c"]
    calls = [  # the call, the exception, what its text must name
        (lambda: tool.ASTME698(TGData=None, n_eachfile=4), TypeError, "TGData is missing"),
        (lambda: tool.ASTME698(TGData=[1, 2, 3], n_eachfile=4), ValueError, "two or more heating"),
        (lambda: tool.ASTME2890(TGData=good, n_eachfile="four"), TypeError, "n_eachfile"),
        (lambda: tool.KAS(TGData=good, n_eachfile=4, NIsoalpha=-3), ValueError, "negative"),
        (lambda: tool.OFW(TGData=good[:5], n_eachfile=4), ValueError, "two or more heating"),
        (lambda: tool.Friedman(TGData=[np.zeros(3)] * 12, n_eachfile=4), TypeError,
         r"TGData\[2\] \(the heating rate of test file 1\)"),
        (lambda: tool.slfsmooth([1, 2, 3], [1, 2], 1, 0.1), ValueError, "y has 2 values"),
        (lambda: tool.slfsmooth(np.arange(10.0), np.arange(10.0), 4, 20), ValueError, "window"),
        (lambda: tool.slfsmooth(np.arange(10.0), np.arange(10.0), 7, 1), ValueError, "option 7"),
        (lambda: tool.slfsmooth(np.arange(10.0), texts * 3 + ["d"], 4, 3), ValueError,
         "^y must be a sequence of numbers: could not convert string to float: 'a'"),
        (lambda: tool.slfsmooth(np.arange(10.0), np.arange(10.0), 4, "three"), ValueError, "para"),
        (lambda: tool.slfplot_MassConv(good[:5] + ["abc"] + good[6:], 4, 2), ValueError,
         r"^TGData\[5\] \(the mass of test file 2\) must be a sequence of numbers"),
        (lambda: tool.slfplot_MassConv([texts] * 12, 4, 1), ValueError, r"^TGData\[1\]"),
        (lambda: tool.slfplot_MassConvtoTemp(good[:4] + ["x", 1, 2, 3], 4), ValueError,
         r"TGData\[4\] \(the temperature of test file 2\)"),
        (lambda: tool.KAS(TGData=good[:11] + [{}], n_eachfile=4), TypeError,
         r"TGData\[11\] \(the time of test file 3\)"),
        (lambda: tool.Alpha_calculated(TGData=good, n_eachfile=4, E="high", A=1.0), ValueError,
         "^E must be a number"),
        (lambda: tool.Axisint("low", 3), ValueError, "^num_min must be a number"),
        (lambda: tool.ImportTGData(12), TypeError, "ReadingFileName"),
    ]
    for call, kind, names in calls:
        with pytest.raises(kind, match=names):
            call()


BINDING_WORDS = ("pybind11", "PYBIND11", "Unable to cast", "incompatible function arguments",
                 "C++ type")


def test_every_argument_refuses_a_wrong_kind_by_name(tool, tmp_path):
    """One call per method, argument and wrong kind, the other arguments good: a TypeError or
    ValueError that names the argument, in the tool's own words; text is never a number."""
    import smooth_module

    good = write_run_data()
    x = np.arange(10.0)
    spline = smooth_module.make_smoothing_spline(x, x, lam=1.0)
    ui = Tool(tool)
    ui.add_files([write_run(tmp_path / f"run{b:02d}.txt", b)["path"] for b in (5, 10, 20)])
    file_node = ui.node(0, 0, 0)

    def entry(index, value):  # TGData with one entry replaced, and the name it must be given
        data = list(good)
        data[index] = value
        return data, f"TGData[{index}]"

    base = {"text": ["5", "6"], "None": None}
    # arrays where one value is taken: numpy gives those of several values, or of none, no truth
    arrays = {"array": np.array([1, 2]), "empty array": np.array([])}
    one_d = {"0-d array": np.array(2.0)}  # where a list is taken: an array without a length
    kinds = {  # the wrong values of each kind of argument: a value, or (value, the name expected)
        "number": {"text": "5", "None": None, "nested list": [[1.0]], **arrays},
        "whole": {"text": "5", "None": None, "nested list": [[4]], "too large": 10**30, **arrays},
        "numbers": {**base, "nested list": [[1.0, 2.0], [3.0, 4.0]]},
        "numbers of any shape": base,
        "per-file numbers": {"number": 5, "None": None, "text": [["1", "2"]],
                             "nested list": [[[1.0, 2.0]]], **one_d},
        "text": {"number": 7, "None": None, "nested list": [["a"]], **arrays},
        "texts": {"number": 5, "None": None, "nested list": [["a"], ["b"], ["c"]], **one_d},
        "worksheet": {"number": 5, "None": None, "nested list": [[1]]},
        "control": {"number": 5, "None": None, "text": "Button11", "nested list": [[1]],
                    **arrays},
        "curves": {"number": 5, "None": None, "text": "TGData", "nested list": [[[1.0]]] * 12,
                   "text mass": entry(1, ["5"] * 400), **one_d},
    }
    kinds["runs"] = {**kinds["curves"], "text heating rate": entry(2, "5")}
    for kind in ("number", "whole", "numbers", "text", "control"):  # where None is allowed
        kinds[kind + " or None"] = {k: v for k, v in kinds[kind].items() if k != "None"}
    # a text tested for its truth first: an empty array is false there, as `if exportname:` has it
    kinds["text if true"] = {k: v for k, v in kinds["text or None"].items() if k != "empty array"}

    runs = {"TGData": ("runs", good), "n_eachfile": ("whole", 4)}
    curves = {"TGData": ("curves", good), "n_eachfile": ("whole", 4), "option": ("whole", 1)}
    levels = {**runs, "NIsoalpha": ("whole", 19)}
    report = {"TGData": ("runs", good), "lines_eachfile": ("whole", 4),
              "checkedfile": ("texts", ["a", "b", "c"]), "path": ("text", str(tmp_path))}
    numbers = ("numbers", x)
    methods = [
        *((f, {"ReadingFileName": ("texts", ["a.txt"] * 3)})
          for f in (tool.ImportTGData, tool.ImportTGData1, tool.ImportTGData2)),
        (tool.slfsmooth, {"x": numbers, "y": numbers, "option": ("whole", 1),
                          "para": ("number", 0.1)}),
        (tool.slfsmooth, {"x": numbers, "y": numbers, "option": ("whole", 4),
                          "para": ("number", 3)}),
        (tool.slfplot_Mass, curves), (tool.slfplot_MassConv, curves),
        (tool.slfplot_DMassConv, {**curves, "TGData": ("runs", good)}),
        (tool.slfplot_MassConvtoTemp, runs),
        (tool.ASTME698, runs), (tool.ASTME1641, runs), (tool.ASTME2890, runs),
        (tool.ASTME1641_f, {**runs, "isoalpha": ("number", 0.3)}),
        (tool.Alpha_calculated, {**runs, "E": ("number", 1.7e5), "A": ("number", 1e11),
                                 "exportname": ("text if true", "fit"),
                                 "currentname": ("text or None", "OFW")}),
        (tool.selfplot_errbar, {"X": ("numbers", [0.1, 0.2]), "Y": ("numbers", [1.0, 2.0]),
                                "Y_err": ("numbers of any shape", [0.1, 0.1]),
                                "data_obtained_from": ("text", "KAS"), "fig_name": ("text", "E"),
                                "Y_Axis_unit": ("text", "(kJ/mol)")}),
        (tool.OFW, levels), (tool.KAS, levels), (tool.Friedman, levels),
        (tool.NumericalOptimization, {**runs, "NIsoalpha": ("whole or None", 19)}),
        *((getattr(tool, name), report)
          for name in ("exportE698", "exportE1641", "exportE2890", "exportKAS", "exportOFW",
                       "exportFriedman", "export_KineticNOpt")),
        (tool.copyright, {"ws0": ("worksheet", None)}),
        (tool.Axisint, {"num_min": ("number", 1.0), "num_max": ("number", 5.0)}),
        (tool.concatenate, {"pointx": ("per-file numbers", [[1.0, 2.0]]),
                            "pointy": ("per-file numbers", [[3.0, 4.0]])}),
        *((getattr(tool, name), {"option": ("whole", 2)})
          for name in ("draw_Signal", "draw_Conversion", "draw_Conversion_Rate")),
        (tool.ShowPoint, {"pb1": (None, tool.PaintBox1), "m": (None, None), "x": ("whole", 10),
                          "y": ("whole", 10)}),
        (tool.GetLang, {"AStr": ("text", "Fixed format")}),
        *((getattr(tool, name), {"sender": ("control", getattr(tool, button))})
          for name, button in (("on_btn11_12_click", "Button11"), ("on_btn13_click", "Button13"),
                               ("OnSmoothing", "Button14"))),
        (tool.onTreeView1Select, {"treeNote": ("control or None", None)}),
        (tool.OnCheckChanged, {"sender": (None, tool.TreeView1), "Node": ("control", file_node),
                               "CheckState": ("whole", 2)}),
        (tool.OnCheckChanging, {"sender": (None, tool.TreeView1), "Node": ("control", file_node),
                                "NewCheckState": ("whole", 2), "OldCheckState": ("whole", 1),
                                "AllowChange": (None, True)}),
        (tool.startfile, {"filename": ("text", str(tmp_path))}),
        (tool.change16, {"filename": ("text", str(tmp_path))}),
        (smooth_module.make_smoothing_spline, {"x": numbers, "y": numbers,
                                               "w": ("numbers or None", None),
                                               "lam": ("number", 1.0)}),
        (spline, {"x": ("numbers of any shape", x)}),
    ]
    wrong = []
    for method, arguments in methods:
        for name, (kind, _) in arguments.items():
            for label, value in kinds.get(kind, {}).items():
                value, named = value if isinstance(value, tuple) else (value, name)
                call = {a: value if a == name else v for a, (_, v) in arguments.items()}
                row = f"{getattr(method, '__name__', 'spline')}({name}=<{label}>)"
                try:
                    method(**call)
                    wrong.append(f"{row}: accepted")
                except (TypeError, ValueError) as error:
                    text = f"{type(error).__name__}: {error}"
                    if named not in text or any(word in text for word in BINDING_WORDS):
                        wrong.append(f"{row}: {text}")
                except Exception as error:
                    wrong.append(f"{row}: {type(error).__name__}: {error}")
    assert not wrong, "\n".join(wrong)
    # Whole numbers beyond 64 bits are padded exactly, as the interpreter's own numbers are.
    assert tool.Axisint(10**30, -(2**70)) == (10**30 - 2, 2 - 2**70)


def write_run_data():
    """TGData of three clean runs, built directly."""
    data = []
    for beta in (5.0, 10.0, 20.0):
        t = np.linspace(0, 600 / beta, 400)
        T_ = 303.15 + beta * t
        G = 100 - 24 / (1 + np.exp(-(T_ - 723.15) / 15))
        data += [T_, G, beta, t]
    return data


@pytest.mark.parametrize("damaged", [0, 1])
def test_a_library_error_reaches_the_user_without_its_stack(ui, tmp_path, capsys, damaged):
    paths = [write_run(tmp_path / f"run{b:02d}.txt", b)["path"] for b in (5, 10, 20)]
    lines = paths[damaged].read_text(encoding="utf-8").splitlines()
    lines[40] = "12.5\tabc\t99.1"
    paths[damaged].write_text("\n".join(lines), encoding="utf-8")
    ui.add_files(paths)
    reason = "line 41 holds 'abc', which is not a number"
    printed = capsys.readouterr().out
    assert f"{paths[damaged]}: {reason}" in printed
    shown = list(T.messages())
    assert shown[0] == f"read {paths[damaged]} error"
    if damaged == 0:  # nothing was read: the import fails, and the host shows and logs why
        assert shown[1].endswith(f"read {paths[0]} error: {reason}")
        assert any(reason in text for level, text in T.log() if level == "error")
    everything = "\n".join([printed, *shown, *(text for _, text in T.log())])
    assert "At:" not in everything and "npyio.py" not in everything


def runs_with_a_row_of_no_number(tmp_path, form):
    """Three runs in `form`, the second with its 100th data row left empty (a workbook) or holding
    "nan" as its mass (a text file), and where an editor or a spreadsheet shows that row."""
    paths = []
    for name, beta in (("a", 5), ("b", 10), ("c", 20)):
        run = write_run(tmp_path / f"{name}.txt", beta)
        rows = [[float(v) for v in r] for r in zip(run["t"], run["T"] - 273.15, run["G"])]
        if name == "b":
            rows[99] = [None, None, None] if "workbook" in form else rows[99][:2] + [np.nan]
        if form == "text":  # a blank line and a comment line above the row, CRLF line ends
            lines = ["Time/min\tTemp/C\tloss/%"] + ["\t".join(map(repr, r)) for r in rows]
            lines[50:50] = ["", "# paused"]
            run["path"].write_bytes("\r\n".join(lines).encode() + b"\r\n")
            place = "line 103"
        elif form == "fixed text":  # 30 lines before the data, and a blank line among them
            lines = ["#FILE run"] + [f"#HEADER {k}" for k in range(29)]
            lines += ["  ".join(repr(v) for v in (r[1], r[0], r[2])) for r in rows]
            lines[40:40] = [""]
            run["path"].write_text("\n".join(lines) + "\n", encoding="latin-1")
            place = "line 131"
        elif form == "workbook":
            run["path"].unlink()
            run["path"] = Path(write_xlsx(run["path"].with_suffix(".xlsx"),
                                          [[["Time/min", "Temp/C", "loss/%"]] + rows]))
            place = "row 101"
        else:  # the fixed layout's second sheet: titles in its third row
            run["path"].unlink()
            head = [["Sample b"], ["Signals"], ["°C", "min", "%"]]
            second = head + [[r[1], r[0], r[2]] for r in rows]
            run["path"] = Path(write_xls(run["path"].with_suffix(".xls"), [[["cover"]], second]))
            place = "row 103"
        paths.append(run["path"])
    return paths, place


@pytest.mark.parametrize("form", ["text", "workbook", "fixed text", "fixed workbook"])
def test_a_row_of_no_number_is_refused_by_every_view_and_the_export(ui, tmp_path, form):
    paths, place = runs_with_a_row_of_no_number(tmp_path, form)
    refusal = f"test file 2 ({paths[1].name}): {place} holds a value that is not a finite number"
    ui.window.flag = 2 if "fixed" in form else 1
    w = ui.add_files(paths)
    assert ui.messages() == [refusal]  # the raw overview of the files just added
    import Kinvera

    T.reset()
    for method in METHODS:
        T.click_node(ui.node(*method))
    T.process_events()
    assert T.messages() == [refusal] * len(METHODS)
    views = [(x, y) for y in range(3) for x in range(3)] + [(3, 3)]
    for x, y in views:
        w.CvCurve1 = w.CvSGCurve = [Kinvera.CvCurve()]  # curves of an earlier view on show
        with pytest.raises(ValueError, match=f"^{re.escape(refusal)}$"):
            ui.choose(x, y)
        assert (list(w.CvSGCurve), list(w.CvCurve1)) == ([], []), (x, y)

    out = tmp_path / "out"
    out.mkdir()
    export = ui.node(2)
    for p in range(5):
        group = export.GetItem(p)
        group.Checked = True
        for i in range(group.Count):
            group.GetItem(i).Checked = True
    T.reset()
    logged = len(T.log())
    T.answer("select_directory", str(out))
    with pytest.raises(ValueError, match=f"^{re.escape(refusal)}$"):
        w.OnExportData2(None)
    Corvane._host.wait_for_threads()
    assert list(out.iterdir()) == [] and T.log()[logged:] == []


def set_rows(column, rows, values):
    """A change of the first run's (time, °C, mass) rows."""
    def change(data):
        data[rows, column] = values
    return change


def scale_temperatures(data):
    data[:, 1] *= 1e290


CHART = "beyond what the chart can show"
BEYOND_CASES = {  # the change, what every route of it must say (None: the view's words), routes
    "a mass row of 1e300": (set_rows(2, -1, 1e300), None, "all"),
    "a mass row of -1e300": (set_rows(2, -1, -1e300), None, "all"),
    "a mass row of 2**63": (set_rows(2, 600, 2.0**63), None, "all"),
    "an overflow mark of 9.9e37": (set_rows(2, 600, 9.9e37), None, "all"),
    "temperatures times 1e290": (scale_temperatures, None, "all"),
    # a heating rate of inf K/min, which once passed for the one rate of all runs
    "time steps of 1e-320 min": (
        set_rows(0, slice(1, 4), [1e-320, 2e-320, 3e-320]),
        "its heating rate works out as inf K/min, not a finite number; check its times", "rated"),
    # a heating rate of about 1e297 K/min, which ASTM E2890 took as read
    "time steps of 1e-300 min": (
        set_rows(0, slice(1, 4), [1e-300, 2e-300, 3e-300]),
        r"its heating rate works out as \S+e\+29\d K/min, beyond what the tool can take; check "
        r"its times", "rated"),
    # the smoothing buttons over such times
    "time steps of 1e-300 min under a smoothing button": (
        set_rows(0, slice(1, 4), [1e-300, 2e-300, 3e-300]),
        r"its curve cannot be smoothed: the smoothing system overflows for lam = \S+ at the "
        r"spacing of x near x\[1\] = 1e-300", "button"),
}


def beyond_routes(ui, paths, out):
    """Every route from the runs to a method, a picture, ConvtoTemp or the export, by name: what
    the user does, and who it names (a script's TGData knows no file names)."""
    w = ui.window
    tgdata, n = w.ImportTGData(",".join(str(p) for p in paths))
    group = ui.node(1)
    methods = {group.GetItem(i).Text: group.GetItem(i) for i in range(group.Count)}
    window, script = "test file 1 (a.txt)", "test file 1"
    routes = {name: (lambda node=node: T.click_node(node), window)
              for name, node in methods.items()}
    for name, button in (("Kissinger-Akahira-Sunose", "Button11"),
                         ("Kissinger-Akahira-Sunose", "Button12"),
                         ("Kissinger-Akahira-Sunose", "Button13"), ("ASTM E1641", "Button11"),
                         ("Friedman", "Button13"), ("Kinetic NOpt", "Button13")):
        def picture(node=methods[name], button=button):
            T.click_node(node)
            T.process_events()
            T.reset()
            T.click(getattr(w, button))
        routes[f"{name} {button}"] = (picture, window)
    routes["Alpha_calculated"] = (
        lambda: w.Alpha_calculated(TGData=tgdata, n_eachfile=n, E=170e3, A=1e11,
                                   exportname="KAS"), script)
    routes["ConvtoTemp"] = (lambda: ui.choose(3, 3), window)
    routes["slfplot_MassConvtoTemp"] = (lambda: w.slfplot_MassConvtoTemp(tgdata, n), script)

    def export():
        for p in range(5):
            node = ui.node(2).GetItem(p)
            node.Checked = True
            for i in range(node.Count):
                node.GetItem(i).Checked = True
        T.answer("select_directory", str(out))
        T.click(w.Button17)  # Export Data
        Corvane._host.wait_for_threads()
    routes["the export"] = (export, window)

    def smoothing():
        ui.choose(1, 0)  # mass over time
        T.reset()
        T.click(w.Button19)  # "3"
    routes["smoothing button"] = (smoothing, "a.txt")
    return routes


ROUTES_OF = {  # the routes that each kind of case reaches
    "all": lambda names: [n for n in names if n != "smoothing button"],
    "rated": lambda names: [n for n in names
                            if n not in ("ConvtoTemp", "slfplot_MassConvtoTemp", "the export",
                                         "smoothing button")],
    "button": lambda names: ["smoothing button"],
}


@pytest.mark.parametrize("case", BEYOND_CASES)
def test_a_run_that_no_view_can_show_reaches_no_method_picture_or_export(ui, tmp_path, case):
    change, why, reach = BEYOND_CASES[case]
    paths = []
    for name, beta in (("a", 5), ("b", 10), ("c", 20)):
        run = write_run(tmp_path / f"{name}.txt", beta, centre=430 + 2 * beta)
        rows = np.column_stack([run["t"], run["T"] - 273.15, run["G"]])
        if name == "a":
            change(rows)
        paths.append(Path(write_standard_run(run["path"], rows)))
    ui.add_files(paths)
    shown = ui.messages()  # the raw overview of the files just added
    if why is None:
        assert len(shown) == 1 and re.fullmatch(rf"test file 1 \(a.txt\): its \S+ reaches \S+, "
                                                rf"{CHART}", shown[0]), shown
        why = re.escape(shown[0].split(": ", 1)[1])
    else:
        assert shown == []
    out = tmp_path / "out"
    out.mkdir()
    routes = beyond_routes(ui, paths, out)
    wrong = {}
    for route in ROUTES_OF[reach](routes):
        act, named = routes[route]
        T.reset()
        try:
            act()
            T.process_events()
            said = list(T.messages())
        except ValueError as error:
            said = [str(error)]
        if not said or not all(re.fullmatch(rf"{re.escape(named)}: {why}", s) for s in said):
            wrong[route] = said
    assert wrong == {}
    assert list(out.iterdir()) == []  # the export began no table and no report


def flatten_mass(data):
    data[:, 2] = 100.0


# Runs that the conversion hides: a change of run a (or b), what every conversion view and every
# export of a table worked out from the conversion says, and the tables that an export of Signal
# alone writes (None: it is refused in the same words).
CONVERSION_CASES = {
    "a mass row of 1e300": ("a", set_rows(2, -1, 1e300),
                            f"test file 1 (a.txt): its Mass(%) reaches 1e+300, {CHART}", None),
    "an overflow mark of 9.9e37": ("a", set_rows(2, 600, 9.9e37),
                                   f"test file 1 (a.txt): its Mass(%) reaches 9.9e+37, {CHART}",
                                   None),
    "a run that loses no mass": (
        "b", flatten_mass, "test file 2 (b.txt): it loses no mass, so its conversion is not defined",
        ["Signal"] + sorted(f"Signal/{n}_Signal_{axis}.txt" for n in "abc"
                            for axis in ("Time", "Temperature", "log Time"))),
}


@pytest.mark.parametrize("case", CONVERSION_CASES)
def test_a_conversion_that_the_chart_hides_is_neither_shown_nor_exported(ui, tmp_path, monkeypatch,
                                                                         case):
    changed, change, told, signal_tables = CONVERSION_CASES[case]
    monkeypatch.setattr(ui.window, "startfile", lambda folder: None)  # no file browser here
    paths = []
    for name, beta in (("a", 5), ("b", 10), ("c", 20)):
        run = write_run(tmp_path / f"{name}.txt", beta, centre=430 + 2 * beta)
        rows = np.column_stack([run["t"], run["T"] - 273.15, run["G"]])
        if name == changed:
            change(rows)
        paths.append(Path(write_standard_run(run["path"], rows)))
    w = ui.add_files(paths)

    said = {}
    for x in range(3):
        for y in (1, 2):  # conversion, conversion rate
            T.reset()
            try:
                ui.choose(x, y)
                said[f"view {x}, {y}"] = ui.messages()
            except ValueError as error:
                said[f"view {x}, {y}"] = [str(error)]
            assert list(w.CvCurve1) == [], (x, y)
    tables = {}
    for ticked in ("Conversion", "Conversion Rate", "MassConvtoTemp", "Signal"):
        out = tmp_path / ticked
        out.mkdir()
        branch = ui.node(2)
        for p in range(5):
            group = branch.GetItem(p)
            group.Checked = group.Text == ticked
            for i in range(group.Count):
                group.GetItem(i).Checked = group.Text == ticked
        T.reset()
        T.answer("select_directory", str(out))
        try:
            w.OnExportData2(None)
            said[ticked] = ui.messages()
        except ValueError as error:
            said[ticked] = [str(error)]
        tables[ticked] = sorted(p.relative_to(out).as_posix() for p in out.rglob("*"))
    refused = {route: [told] for route in said}
    written = {ticked: [] for ticked in tables}
    if signal_tables is not None:  # the Signal tables need no conversion
        refused["Signal"], written["Signal"] = [], signal_tables
    assert (said, tables) == (refused, written)


# ---- values at the edges, each in a process of its own ------------------------------------------

EDGE_SCRIPT = r"""
import faulthandler, json, os, sys, time
sys.path.insert(0, {tests!r})
import numpy as np
import conftest, toolkit
from Corvane import _host, _testing as T
import Kinvera
T.enable(True)
_host.set_toolbox_path(str(conftest.TOOL_DIR))
Kinvera.run_app()
T.process_events()
w = next(x for x in T.windows() if type(x).__name__ == "Kinvera")
toolkit.choose_standard_format(w)
samples = sorted(str(p) for p in conftest.SAMPLES.glob("Caoh2-*"))
odd = os.fsdecode({odd!r})  # a file name that is not UTF-8, as os.listdir gives it
toolkit.add_files(w, samples)
T.reset()
kept = {{k: getattr(w, k) for k in ("fdefault", "SmoothingOption", "current_method", "flag")}}
kept_lists = {{k: list(getattr(w, k)) for k in ("fileArr", "fileArr2", "CvSGCurve")}}
kept_paths = dict(w.filepathdict)
said = []


def attempt(call):
    try:
        call()
    except Exception as error:
        said.append(type(error).__name__ + ": " + str(error))


faulthandler.dump_traceback_later({budget}, exit=True)
started = time.monotonic()
try:
{case}
except Exception as error:
    said.append(type(error).__name__ + ": " + str(error))
T.process_events()
seconds = time.monotonic() - started
faulthandler.cancel_dump_traceback_later()
for k, v in kept.items():
    setattr(w, k, v)
for k, v in kept_lists.items():
    setattr(w, k, v)
w.filepathdict = kept_paths
w.CurveAxis_PB1, w.CurveAxis_PB1_2 = Kinvera.CvCurveAxis(), Kinvera.CvCurveAxis2()
w.AuxiLine_PB1, w.PaintBox4.Visible = [], False
w.curve_color_list, w.curve_color_list2 = list(range(10)), list(range(100))
w.PaintBox1.Width, w.PaintBox1.Canvas.Font.Size, w.CvCurve1, w.E_err = 797, 11, [], []
said += list(T.messages()) + [text for level, text in T.log() if level == "error"]
T.reset()
toolkit.select(w, "Model-Free Analysis", "Kissinger-Akahira-Sunose")
print(json.dumps({{"said": said, "seconds": seconds,
                  "after": [w.StringGrid2.GetCell(0, 1), *T.messages()]}}))
"""

REPAINT = "    w.PaintBox1.Refresh(); w.PaintBox4.Refresh(); w.PaintBox2.Refresh(); T.process_events()\n"
# The sample runs loaded anew, for the window's check after a case.
ANEW = "    toolkit.select(w, 'Source Data', 'Clear'); toolkit.add_files(w, samples)\n"
# The interpreter's words for a value of the wrong kind, which say nothing of the value's name.
INTERPRETER_WORDS = ("is not iterable", "truth value of an", "cannot pickle",
                     "has no attribute", "embedded null byte", "KeyError", "0-dim memory",
                     "0-d array", "unsized object")


def run_edge_case(tmp_path, lines, budget=240, memory=None):
    """Runs `lines` in a new process with the real host and the tool, the sample runs loaded; a
    case that takes longer than `budget` seconds ends the process. `memory` bounds its address
    space in bytes (not under AddressSanitizer, which reserves far more). Returns the case's
    report, its standard output and error, and how a file that is not UTF-8 is shown."""
    import json
    import os
    import resource
    import shutil
    import subprocess
    import sys

    from conftest import SAMPLES

    odd = os.fsencode(str(tmp_path)) + b"/Probe_\xe4.txt"
    shutil.copyfile(sorted(SAMPLES.glob("Caoh2-*"))[0], odd)
    shown = str(tmp_path) + r"/Probe_\xe4.txt"
    script = EDGE_SCRIPT.format(tests=str(Path(__file__).parent), odd=odd, case=lines,
                                budget=budget)

    def bound():
        if memory and "libasan" not in os.environ.get("LD_PRELOAD", ""):
            resource.setrlimit(resource.RLIMIT_AS, (memory, memory))

    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                          timeout=600, cwd=tmp_path, preexec_fn=bound)
    assert done.returncode == 0, done.stderr[-3000:]
    result = json.loads(done.stdout.strip().splitlines()[-1])
    everything = "\n".join(result["said"] + result["after"] + [done.stdout, done.stderr])
    assert not [w for w in BINDING_WORDS if w in everything], everything
    assert result["after"][0].startswith("average(E)") and result["after"][1:] == []
    return result, everything, shown


def write_standard_run(path, rows):
    """A test file of the standard format from (time, temperature in °C, mass) rows."""
    lines = ["Time\tTemp\tloss"] + ["\t".join(repr(float(v)) for v in row) for row in rows]
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")
    return str(path)


def sample_rows(index=0):
    from conftest import SAMPLES

    path = sorted(SAMPLES.glob("Caoh2-*"))[index]
    titles = path.read_text(encoding="utf-8").splitlines()[0].lower().split()
    data = np.loadtxt(path, skiprows=1)
    order = [next(k for k, t in enumerate(titles) if key in t) for key in ("time", "temp", "loss")]
    return data[:, order]


EDGE_CASES = {  # the case's lines, and what its messages must say (None: nothing; a tuple: each)
    "no file colours": ("    w.curve_color_list = []\n    toolkit.add_files(w, samples)\n",
                        "curve_color_list holds no colours"),
    "no level colours": ("    w.curve_color_list2 = []\n"
                         "    toolkit.select(w, 'Model-Free Analysis', 'Ozawa-Flynn-Wall')\n",
                         "curve_color_list2 holds no colours"),
    "an import of a path not UTF-8": ("    w.ImportTGData([odd] + samples[1:])\n",
                                      r"a path of ReadingFileName is not UTF-8 text: '{shown}'"),
    "an import of joined paths": ("    w.ImportTGData(','.join([odd] + samples[1:]))\n",
                                  r"ReadingFileName is not UTF-8 text: '{shown},"),
    "a report into a folder not UTF-8": (
        "    d, n = w.ImportTGData(samples)\n    w.exportE698(d, n, ['a', 'b', 'c'], odd)\n",
        r"path is not UTF-8 text: '{shown}'"),
    "a report of names not UTF-8": (
        "    d, n = w.ImportTGData(samples)\n    w.exportE698(d, n, ['a', odd, 'c'], '/tmp')\n",
        r"checkedfile[1] is not UTF-8 text: '{shown}'"),
    "files chosen that are not UTF-8": (
        "    toolkit.add_files(w, [odd] + samples[1:])\n"
        "    assert w.fileArr == [os.path.basename(s) for s in samples]\n",
        r"a file chosen in the open-files dialog is not UTF-8 text: '{shown}'"),
    "the pointer at the edges of int": (
        "    for at in [(-2**31, -2**31), (2**31 - 1, 2**31 - 1), (-2**31, 2**31 - 1), (0, -2**31)]:\n"
        "        w.ShowPoint(w.PaintBox1, None, *at)\n", None),
    "a box as wide as int and fonts at the edges of int": (
        "    w.PaintBox1.Left, w.PaintBox1.Width = 2**31 - 1, 2**31 - 1\n"
        "    assert (w.PaintBox1.Left, w.PaintBox1.Width) == (2**24 - 1, 2**24 - 1)\n"
        "    w.PaintBox1.Left, w.PaintBox1.Width = 3, 797\n"
        "    for size in (-5 * 10**6, 2**31 - 1, -2**31):\n"
        "        w.PaintBox1.Canvas.Font.Size = w.PaintBox4.Canvas.Font.Size = size\n"
        "        w.PaintBox2.Canvas.Font.Size = size\n" + REPAINT.replace("    ", "        ")
        + "    w.PaintBox4.Canvas.Font.Size = w.PaintBox2.Canvas.Font.Size = 11\n", None),
    "pens and error bars as wide as int": (
        "    for kind in (1, 3, 5):\n"
        "        c = Kinvera.CvCurve(); c.data = [[300, 400], [80, 90], 0]; c.type = kind\n"
        "        c.width = 2**31 - 1\n"
        "        w.CvCurve1, w.E_err = [c], [2**31 - 1, -2**31]\n"
        + REPAINT.replace("    ", "        "), None),
    # Floating-point values beyond the integers they become: a refusal by name, never a cast.
    "a run of 1e300 °C": (
        "    toolkit.select(w, 'Source Data', 'Clear')\n"
        "    toolkit.add_files(w, [files['hot']] + samples[1:])\n" + ANEW,
        "test file 1 (hot.txt): its Temperature(K) reaches 1e+300, beyond what the chart can show"),
    "a derivative over time steps of 1e-300 min": (
        "    toolkit.select(w, 'Source Data', 'Clear')\n"
        "    toolkit.add_files(w, [files['steps']] + samples[1:])\n"
        "    T.choose(w.ComboBox1, 1); T.process_events()\n"
        "    assert w.current_method == 'TimeSignal', w.current_method\n"
        "    attempt(lambda: w.showDerivation(None))\n" + ANEW,
        "steps.txt: its derivative reaches -5.999999999062311e+294, beyond what the chart can show"),
    "moving-average windows beyond int": (
        "    for para in (2**31, 2**63, 1e30, float('inf'), 2.5, 0):\n"
        "        attempt(lambda: w.slfsmooth(np.arange(10.0), np.arange(10.0), 4, para))\n",
        ("the moving-average window must hold 1 to 10 values, got 2147483648",
         "the moving-average window must hold 1 to 10 values, got 9223372036854775808",
         "the moving-average window must hold 1 to 10 values, got 1e+30",
         "the moving-average window must hold 1 to 10 values, got inf",
         "the moving-average window must be a whole number of at least 1, not 2.5",
         "the moving-average window must be a whole number of at least 1, not 0")),
    "smoothing buttons of a long caption": (
        "    w.SmoothingOption = 4\n    w.Button19.Caption = '99999'\n"
        "    T.click(w.Button19); T.process_events()\n",
        'Caoh2-05.txt: its curve has 2481 points; smoothing "99999" needs at least 9999800001'),
    # an option that equals 4 as the interpreter compares them is the moving average too
    "a smoothing option of np.array([4])": (
        "    w.SmoothingOption = np.array([4])\n    w.Button19.Caption = '99999'\n"
        "    T.click(w.Button19); T.process_events()\n",
        'Caoh2-05.txt: its curve has 2481 points; smoothing "99999" needs at least 9999800001'),
}


def edge_files(tmp_path):
    """Test files whose numbers leave every integer type: one row of 1e300 °C, and time steps of
    1e-300 min at the start of a run."""
    hot = sample_rows(0)
    hot[-1, 1] = 1e300
    steps = sample_rows(0)
    steps[1:4, 0] = [1e-300, 2e-300, 3e-300]
    return {"hot": write_standard_run(tmp_path / "hot.txt", hot),
            "steps": write_standard_run(tmp_path / "steps.txt", steps)}


def expect_said(said, expected, shown):
    if expected is None:
        assert said == [] or all("out of range" in s or "too large" in s for s in said), said
        return
    for text in expected if isinstance(expected, tuple) else (expected,):
        assert any(text.format(shown=shown) in s for s in said), (text, said)


@pytest.mark.parametrize("case", EDGE_CASES)
def test_values_at_the_edges_leave_the_process_going(tmp_path, case):
    lines, expected = EDGE_CASES[case]
    lines = f"    files = {edge_files(tmp_path)!r}\n" + lines
    result, _, shown = run_edge_case(tmp_path, lines)
    expect_said(result["said"], expected, shown)


# ---- attributes that a script sets, read by their names, each case in a process of its own ----

SHOW_KAS = "    toolkit.select(w, 'Model-Free Analysis', 'Kissinger-Akahira-Sunose')\n"
SMOOTH = "    T.click(w.Button19); T.process_events()\n"  # smoothing "3" of the curves on show
COLOUR = "must be a colour, a whole number from 0 to 4294967295 or a text, not "


def curve_lines(field, value):
    """Sets `field` of every curve on show to `value`, then repaints."""
    return f"    for c in w.CvCurve1: c.{field} = {value}\n" + REPAINT


ATTRIBUTE_CASES = {  # the case's lines, and what its messages or printed lines must say
    "fdefault": (
        "    for value in (19.0, 2**31, '19', None):\n"
        "        w.fdefault = value\n"
        "        attempt(lambda: " + SHOW_KAS.strip() + ")\n",
        ("fdefault must be a whole number from 1 to 2147483647, not 19.0",
         "fdefault must be a whole number from 1 to 2147483647, not 2147483648",
         "fdefault must be a whole number from 1 to 2147483647, not the text '19'",
         "fdefault must be a whole number from 1 to 2147483647, not NoneType")),
    "SmoothingOption": (
        "    w.SmoothingOption = '1'\n" + SMOOTH,
        "SmoothingOption must be 1 (the smoothing spline) or 4 (the moving average), not the "
        "text '1'"),
    "current_method": (
        "    w.current_method = None\n" + SMOOTH + "    attempt(lambda: w.saveimage(None))\n",
        "current_method must be a text, not NoneType"),
    "flag": (  # any value but 1 is the fixed format, whose reader refuses the samples by name
        "    w.flag = np.array([1, 2])\n    toolkit.add_files(w, samples)\n",
        "not belong to fixed file pattern"),
    "curve lists of arrays": (
        "    w.CvCurve1 = np.array([1.5, 2.5])\n" + SMOOTH + "    w.CvCurve1 = np.array(5.0)\n"
        + REPAINT + "    w.CvCurve1 = [np.bool_(True)]\n" + SMOOTH,
        ("CvCurve1[0] must be a CvCurve with a field data, not float64",
         "CvCurve1 must be a list of curves, not ndarray",
         "CvCurve1[0] must be a CvCurve with a field data, not bool_")),
    "lists of arrays without a length": (
        curve_lines("data", "np.array(5.0)")
        + "    w.curve_color_list = np.array(1)\n    toolkit.add_files(w, samples)\n"
        "    w.curve_color_list = list(range(10))\n"
        "    w.fileArr = np.array(1)\n    toolkit.add_files(w, samples)\n",
        ("CvCurve1[0].data must be a list of xs, ys and axis, not ndarray",
         "curve_color_list must be a list of colours, not ndarray",
         "fileArr must be a list of file names, not ndarray")),
    "a curve's width": (
        curve_lines("width", "2**31"),
        "CvCurve1[0].width must be a whole number from 0 to 2147483647, not 2147483648"),
    "a curve's colour": (
        "    for value in (2**64, -10**30, '\\udce4'):\n"
        "        for c in w.CvCurve1: c.color = value\n" + REPAINT.replace("    ", "        "),
        ("CvCurve1[0].color " + COLOUR + "18446744073709551616",
         "CvCurve1[0].color " + COLOUR + "-1000000000000000000000000000000",
         r"CvCurve1[0].color is not UTF-8 text: '\xe4'")),
    "a curve's colour of a generator": (
        "    for c in w.CvCurve1: c.color = (k for k in range(3))\n" + SMOOTH,
        "CvCurve1[0].color cannot be copied, as smoothing copies the curves on show: it is a "
        "generator"),
    "a curve's name": (
        curve_lines("name", "'\\udce4'"), r"CvCurve1[0].name is not UTF-8 text: '\xe4'"),
    "a curve's data": (
        "    for c in w.CvCurve1: c.data = [(k for k in range(3)), c.data[1], 0]\n" + REPAINT
        + "    for c in w.CvCurve1: c.data = [c.data[1], [[1, 2], [3]], 0]\n" + REPAINT
        + "    toolkit.select(w, 'Source Data')\n"
        "    for c in w.CvCurve1: c.data = [[300, 400, 500], c.data[1], 0]\n" + SMOOTH,
        ("CvCurve1[0].data[0] must be a sequence of numbers, not generator",
         "CvCurve1[0].data[1] must be a sequence of numbers, not a list of items of different "
         "shapes",
         "Caoh2-05.txt: its curve has 3 x values and 2481 y values, which must pair up")),
    "the colour lists": (
        "    w.curve_color_list = [2**64] * 10\n    toolkit.add_files(w, samples)\n"
        "    w.curve_color_list = 5\n    toolkit.add_files(w, samples)\n"
        "    w.curve_color_list = list(range(10))\n"
        "    w.curve_color_list2 = 5\n" + SHOW_KAS,
        ("curve_color_list[0] " + COLOUR + "18446744073709551616",
         "curve_color_list must be a list of colours, not int",
         "curve_color_list2 must be a list of colours, not int")),
    "an axis value whose text is not UTF-8": (
        "    class Odd:\n        def __repr__(self):\n            return '\\udce4'\n"
        "    w.CurveAxis_PB1.Xrange = [Odd(), 550, 5]\n" + REPAINT,
        "CurveAxis_PB1.Xrange[0] must be an int or a float, not Odd"),
    "lists set to a number": (
        "    for name in ('CvCurve1', 'AuxiLine_PB1'):\n"
        "        setattr(w, name, 5)\n" + REPAINT.replace("    ", "        ") +
        "        setattr(w, name, [])\n"
        "    w.CvSGCurve = 5\n"
        "    toolkit.node(w, 'Source Data', 'Add new').GetItem(0).Checked = False\n"
        "    toolkit.node(w, 'Source Data', 'Add new').GetItem(0).Checked = True\n"
        "    T.process_events()\n",
        ("CvCurve1 must be a list of curves, not int",
         "AuxiLine_PB1 must be a list of auxiliary lines, not int",
         "CvSGCurve must be a list of curves, not int")),
    "filepathdict": (
        "    w.filepathdict = {}\n    attempt(lambda: " + SHOW_KAS.strip() + ")\n"
        "    w.filepathdict = 5\n" + SHOW_KAS,
        ("filepathdict has no path for the test file 'Caoh2-05.txt'",
         "filepathdict must be a dict of file names to paths, not int")),
    "arguments the direct calls name": (
        "    attempt(lambda: w.ShowPoint(5, None, 10, 10))\n"
        "    d, n = w.ImportTGData(samples)\n"
        "    attempt(lambda: w.ASTME698(d, n, save=np.zeros((3, 3))))\n"
        "    attempt(lambda: w.exportE698(d, n, ['a', 'b', 'c'], 'a\\x00b'))\n"
        "    attempt(lambda: w.selfplot_errbar((), [1.0, 2.0], 0.1, 'KAS', 'E', '(kJ/mol)'))\n",
        ("pb1 must be a paint box, not int", "save must be true or false, not ndarray",
         r"path holds a NUL character: 'a\x00b'",
         r"export a\x00b/E698.xlsx failed: path holds a NUL character",
         "Y has 2 values for the 0 levels of X; it needs one for each")),
}


@pytest.mark.parametrize("case", ATTRIBUTE_CASES)
def test_attributes_of_the_wrong_kind_are_refused_by_name(tmp_path, case):
    lines, expected = ATTRIBUTE_CASES[case]
    result, everything, _ = run_edge_case(tmp_path, lines)
    for text in expected if isinstance(expected, tuple) else (expected,):
        assert text in everything, (text, everything[-3000:])
    assert not [w for w in INTERPRETER_WORDS if w in everything], everything[-3000:]


# ---- paints of values nobody can see, bounded by what can be shown ------------------------------

PAINT_BUDGET = 20.0  # seconds that one case may paint for, under the sanitizers too
PAINT_MEMORY = 3 << 30  # bytes of address space a case may take, the interpreter's own included


def shown_line(width):
    """A curve across the chart, drawn with a pen `width` wide."""
    return ("    w.CurveAxis_PB1.Xrange, w.CurveAxis_PB1.Yrange = [0, 100, 5], [0, 100, 5]\n"
            "    c = Kinvera.CvCurve(); c.data = [[0, 50, 100], [10, 90, 50], 0]\n"
            f"    c.width = {width}\n"
            "    w.CvCurve1 = [c]\n" + REPAINT)


BOUNDED_CASES = {  # the case's lines
    "a pen 10**4 pixels wide": shown_line(10**4),
    "a pen as wide as int": shown_line(2**31 - 1),
    "10**6 and 2**31 divisions of x": (
        "    for n in (10**6, 2**31):\n        w.CurveAxis_PB1.Xrange = [250, 550, n]\n"
        + REPAINT.replace("    ", "        ")),
    "10**6 and 2**31 divisions of y": (
        "    for n in (10**6, 2**31):\n        w.CurveAxis_PB1.Yrange = [75, 100, n]\n"
        + REPAINT.replace("    ", "        ")),
    "a legend of 3 * 10**6 curves": (
        "    c = Kinvera.CvCurve(); c.data = [[300], [80], 0]; c.name = 'a.txt'\n"
        "    w.CvCurve1 = [c] * (3 * 10**6)\n"
        "    w.PaintBox2.Refresh(); T.process_events()\n"),
    "10**6 and 2**31 divisions of the secondary axis": (
        "    w.PaintBox4.Visible = True\n"
        "    for n in (10**6, 2**31):\n        w.CurveAxis_PB1_2.Yrange = [0, 2, n]\n"
        + REPAINT.replace("    ", "        ")),
}


@pytest.mark.parametrize("case", BOUNDED_CASES)
def test_paints_of_values_nobody_can_see_are_bounded(tmp_path, case):
    result, everything, _ = run_edge_case(tmp_path, BOUNDED_CASES[case], budget=PAINT_BUDGET,
                                          memory=PAINT_MEMORY)
    assert result["seconds"] < PAINT_BUDGET
    assert "MemoryError" not in everything and "bad_alloc" not in everything, everything[-3000:]
    assert result["said"] == [], result["said"]
