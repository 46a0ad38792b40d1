"""The chart views in the real window: the axis choice, the data views, the raw overview, the
conversion-to-temperature view, smoothing and the derivative.

Test files are written here in the standard three-column format; every expected value is worked
out again from those files with numpy.
"""

import math
from pathlib import Path

import numpy as np
import pytest

Corvane = pytest.importorskip("Corvane", reason="the host is not built")
T = Corvane._testing
SMOOTHING_BUTTONS = {"1": "Button14", "2": "Button16", "3": "Button19", "4": "Button20",
                     "5": "Button21", "6": "Button22"}


def write_run(path, beta, jitter=False, centre=450.0, width=15.0):
    """A run in the standard format: 30 to 650 °C at `beta` K/min from time 0, losing 24 % of its
    mass in a logistic step at `centre` °C, `width` K wide. With `jitter` the temperature repeats
    and falls back now and then. Returns the path and the columns as the file holds them (T in
    K)."""
    celsius = np.arange(30.0, 650.0, 0.5)
    t = (celsius - 30.0) / beta
    if jitter:
        celsius[50::50] = celsius[49:-1:50]
        celsius[77::77] -= 0.3
    mass = 100 - 24 / (1 + np.exp(-(celsius - centre) / width))
    rows = np.column_stack([celsius, t, mass])
    np.savetxt(path, rows, fmt=["%.3f", "%.5f", "%.6f"], delimiter="\t",
               header="Temp/\u2103\tTime/min\tloss/%", comments="", encoding="utf-8")
    back = np.loadtxt(path, skiprows=1)
    return {"path": Path(path), "T": back[:, 0] + 273.15, "t": back[:, 1], "G": back[:, 2]}


class Tool:
    """Drives the tool's main window as a user does."""

    def __init__(self, window):
        self.window = window
        window.flag = 1  # the standard format

    def node(self, *path):
        node = self.window.TreeView1.TopItem
        for index in path:
            node = node.GetItem(index)
        return node

    def add_files(self, paths):
        T.answer("open_files", [str(p) for p in paths])
        T.click_node(self.node(0, 0))
        T.process_events()
        return self.window

    def clear(self):
        T.click_node(self.node(0, 1))
        T.process_events()

    def uncheck(self, file_index):
        T.toggle_check(self.node(0, 0, file_index))
        T.process_events()

    def choose(self, x_item, y_item):
        w = self.window
        w.ComboBox1.ItemIndex, w.ComboBox2.ItemIndex = x_item, y_item
        w.onComboxClick(w.ComboBox1)
        T.process_events()

    def smooth(self, caption):
        T.click(getattr(self.window, SMOOTHING_BUTTONS[caption]))
        T.process_events()

    def derive(self):
        T.click(self.window.Button23)
        T.process_events()

    def messages(self):
        return list(T.messages())

    def messages_clear(self):
        T.reset()

PAIRS = [  # ComboBox1, ComboBox2, Label6, current_method, y title, x titles by option
    (0, 0, "", "TemperatureSignal", "Mass(%)", "Temperature(K)"),
    (1, 0, "Time Signal", "TimeSignal", "Mass(%)", "Time(min)"),
    (2, 0, "Log(Time) Signal", "LogSignal", "Mass(%)", "logTime(min)"),
    (0, 1, "", "TemperatureConversion", "MassConv(%)", "Temperature(K)"),
    (1, 1, "", "TimeConversion", "MassConv(%)", "Time(min)"),
    (2, 1, "", "LogConversion", "MassConv(%)", "logTime"),
    (0, 2, "", "TemperatureRate", "MassConvRate(%/min)", "Temperature(K)"),
    (1, 2, "", "TimeRate", "MassConvRate(%/min)", "Time(min)"),
    (2, 2, "", "LogRate", "MassConvRate(%/min)", "logTime(min)"),
]


@pytest.fixture
def runs(tmp_path):
    """Three runs at 5, 10 and 20 K/min, each starting at time 0."""
    return [write_run(tmp_path / f"run{beta:02d}.txt", beta) for beta in (5, 10, 20)]


@pytest.fixture
def ui(tool):
    return Tool(tool)


def expected_series(run, x_item, y_item):
    """x and y of one file in a data view, from the file itself."""
    T, t, G = run["T"], run["t"], run["G"]
    x = T if x_item == 0 else t
    if y_item == 0:
        y = G
    elif y_item == 1:
        y = (G.max() - G) / (G.max() - G.min()) * 100
    else:
        return None  # the rate is the data engineer's series; only its shape is checked here
    if x_item == 2:
        keep = t > 0
        x, y = np.log10(t[keep]), y[keep]
    return x, y


@pytest.mark.parametrize("x_item,y_item,caption,code,y_title,x_title", PAIRS)
def test_axis_pair_draws_its_data_view(ui, runs, x_item, y_item, caption, code, y_title, x_title):
    w = ui.add_files([r["path"] for r in runs])
    ui.choose(x_item, y_item)
    ax = w.CurveAxis_PB1
    assert (w.current_method, w.Label6.Caption, ax.Xtitle, ax.Ytitle) == (code, caption, x_title, y_title)
    assert (ax.XFactor, ax.YFactor) == (1, 1)
    assert [c.name for c in w.CvCurve1] == [r["path"].name for r in runs]
    assert all(a is b for a, b in zip(w.CvCurve1, w.CvSGCurve)) and len(w.CvSGCurve) == 3
    assert [c.color for c in w.CvCurve1] == list(w.curve_color_list[:3])
    assert all(type(v) is int for v in ax.Xrange + ax.Yrange) and ax.Xrange[2] == ax.Yrange[2] == 5

    xs = [np.asarray(c.data[0], float) for c in w.CvCurve1]
    ys = [np.asarray(c.data[1], float) for c in w.CvCurve1]
    assert all(c.data[2] == 0 and c.type == 0 and c.width == 2 for c in w.CvCurve1)
    expected = [expected_series(r, x_item, y_item) for r in runs]
    if expected[0] is not None:
        for (ex, ey), x, y in zip(expected, xs, ys):
            np.testing.assert_allclose(x, ex, rtol=1e-12)
            np.testing.assert_allclose(y, ey, rtol=1e-9, atol=1e-9)
    else:
        for r, x, y in zip(runs, xs, ys):
            assert len(x) == len(y) and len(x) >= len(r["t"]) - 2 - (x_item == 2)
    allx, ally = np.concatenate(xs), np.concatenate(ys)
    if x_item == 2:
        # No log of time 0, and the range is rounded outward around the whole reaction.
        assert np.isfinite(allx).all()
        assert ax.Xrange[:2] == [math.floor(allx.min()), math.ceil(allx.max())]
        assert ax.Yrange[:2] == [math.floor(ally.min()), math.ceil(ally.max())]
    else:
        assert ax.Xrange[:2] == [int(allx.min() - 2), int(allx.max() + 2)]
        assert ax.Yrange[:2] == [int(ally.min() - 2), int(ally.max() + 2)]


UNMATCHED = [(4, y) for y in range(4)] + [(3, y) for y in range(3)] + [(x, 3) for x in range(3)]


def test_a_pair_without_a_view_shows_no_curves(ui, runs, tmp_path):
    w = ui.add_files([r["path"] for r in runs])
    T.click_node(ui.node(1, 4))  # Kissinger-Akahira-Sunose: large factors, a method's curves
    T.process_events()
    for x_item, y_item in UNMATCHED:
        ui.choose(1, 0)
        ui.choose(3, 3)  # the way to ConvtoTemp passes pairs that have no view
        T.reset()
        logged = len(T.log())
        ui.choose(x_item, y_item)
        assert w.current_method == "ConvtoTemp" and w.Label6.Caption == ""
        assert list(w.CvCurve1) == [] and list(w.CvSGCurve) == []
        assert (w.CurveAxis_PB1.XFactor, w.CurveAxis_PB1.YFactor) == (1, 1)
        assert (w.GroupBox8.Visible, w.GroupBox9.Visible, w.PaintBox4.Visible) == (False, True, False)
        x_text, y_text = w.ComboBox1.Items[x_item], w.ComboBox2.Items[y_item]
        assert T.log()[logged:] == [("ok", f'X axis "{x_text}" with Y axis "{y_text}": this pair of axes '
                                  "has no view")]
        assert T.messages() == []
    for box in (w.PaintBox1, w.PaintBox2):  # the boxes were painted again, from empty records
        T.screenshot(box, str(tmp_path / "shown.png"))
        box.Refresh()
        T.screenshot(box, str(tmp_path / "fresh.png"))
        assert (tmp_path / "shown.png").read_bytes() == (tmp_path / "fresh.png").read_bytes()


def test_an_unset_list_keeps_the_view(ui, runs):
    w = ui.add_files([r["path"] for r in runs])
    ui.choose(1, 0)
    before = list(w.CvCurve1)
    w.GroupBox8.Visible, w.GroupBox9.Visible = True, False
    ui.choose(-1, 1)
    assert w.current_method == "TimeSignal" and w.Label6.Caption == "Time Signal"
    assert list(w.CvCurve1) == before
    assert (w.GroupBox8.Visible, w.GroupBox9.Visible, w.PaintBox4.Visible) == (False, True, False)


def test_views_follow_the_checked_files_and_colours_cycle(ui, tmp_path):
    paths = [write_run(tmp_path / f"r{k:02d}.txt", 5 + k)["path"] for k in range(11)]
    w = ui.add_files(paths)
    colours = list(w.curve_color_list)
    # The raw overview: every loaded file at its load position; the eleventh takes the first colour.
    assert [c.name for c in w.CvCurve1] == [p.name for p in paths]
    assert [c.color for c in w.CvCurve1] == colours + colours[:1]
    ui.uncheck(1)
    ui.choose(1, 1)
    assert [c.name for c in w.CvCurve1] == [p.name for k, p in enumerate(paths) if k != 1]
    assert [c.color for c in w.CvCurve1] == colours + colours[:0]


def test_conversion_to_temperature_view(ui, runs):
    w = ui.add_files([r["path"] for r in runs])
    ui.choose(3, 3)
    assert w.PaintBox4.Visible and w.current_method == "ConvtoTemp"
    curves = list(w.CvCurve1)
    names = [r["path"].name for r in runs]
    assert [c.name for c in curves] == names + [n + "_Dashed" for n in names]
    assert [(c.type, c.data[2]) for c in curves] == [(0, 0)] * 3 + [(4, 1)] * 3
    assert [c.color for c in curves[:3]] == [c.color for c in curves[3:]]
    ax, ax2 = w.CurveAxis_PB1, w.CurveAxis_PB1_2
    assert (ax.Xtitle, ax.Ytitle, ax.Xrange) == ("alpha(%)", "Temperature(K)", [-1, 101, 5])
    temps = np.concatenate([c.data[1] for c in curves[:3]])
    assert ax.Yrange == [int(temps.min() - 2), int(temps.max() + 2), 5]
    rates = np.concatenate([c.data[1] for c in curves[3:]])
    assert ax2.Yrange == [rates.min(), rates.max(), 8] and ax2.YFactor == 0.001
    # Levels 1 to 99 %, each reached at a temperature of the run's own conversion curve.
    for run, c in zip(runs, curves[:3]):
        np.testing.assert_allclose(c.data[0], np.linspace(0.01, 0.99, 99) * 100)
        alpha = (run["G"].max() - run["G"]) / (run["G"].max() - run["G"].min()) * 100
        np.testing.assert_allclose(c.data[1], np.interp(c.data[0], alpha, run["T"]), atol=0.5)


def test_smoothing_starts_from_the_unsmoothed_curves(ui, runs):
    w = ui.add_files([r["path"] for r in runs])
    ui.choose(0, 0)
    raw = [np.array(c.data[1]) for c in w.CvCurve1]
    ui.smooth("6")
    strong = [np.array(c.data[1]) for c in w.CvCurve1]
    ui.smooth("2")
    weak = [np.array(c.data[1]) for c in w.CvCurve1]
    ui.choose(0, 0)
    ui.smooth("2")
    fresh = [np.array(c.data[1]) for c in w.CvCurve1]
    for r, s, k, f in zip(raw, strong, weak, fresh):
        np.testing.assert_array_equal(k, f)  # strengths do not add up
        assert np.abs(s - r).max() > np.abs(k - r).max() > 0
    assert [c.name for c in w.CvCurve2] == [c.name for c in w.CvCurve1]
    assert all(a is not b for a, b in zip(w.CvCurve2, w.CvCurve1))


def test_smoothing_takes_a_new_copy_when_the_curves_on_show_change(ui, tmp_path):
    paths = [write_run(tmp_path / f"r{k}.txt", 5 + 5 * k)["path"] for k in range(4)]
    w = ui.add_files(paths)  # the raw overview keeps the data-view code "TemperatureSignal"
    ui.smooth("1")
    ui.uncheck(2)  # the tree takes the third curve off the overview
    ui.smooth("3")
    assert [c.name for c in w.CvCurve2] == [c.name for c in w.CvCurve1] == [
        p.name for k, p in enumerate(paths) if k != 2
    ]


def test_smoothing_and_derivative_take_the_rising_points(ui, tmp_path):
    # Measured temperatures repeat and fall back now and then.
    runs = [write_run(tmp_path / f"j{beta}.txt", beta, jitter=True) for beta in (5, 10, 20)]
    w = ui.add_files([r["path"] for r in runs])
    ui.choose(0, 1)
    ui.smooth("4")
    for run, c in zip(runs, w.CvCurve1):
        T = run["T"]
        rising = T > np.maximum.accumulate(np.concatenate([[-np.inf], T[:-1]]))
        np.testing.assert_array_equal(c.data[0], T[rising])
        assert len(c.data[1]) == rising.sum()
    smoothed = [(np.array(c.data[0]), np.array(c.data[1])) for c in w.CvCurve1]
    ui.derive()
    assert w.current_method == "Derivation"
    for (x, y), c in zip(smoothed, w.CvCurve1):
        d = np.diff(y) / np.diff(x)
        np.testing.assert_array_equal(c.data[0], x[:-1])
        assert c.data[1] == [int(v) for v in d * 1000]
    xs = np.concatenate([x[:-1] for x, _ in smoothed])
    ds = np.concatenate([np.diff(y) / np.diff(x) for x, y in smoothed])
    ax = w.CurveAxis_PB1
    assert ax.Xrange == [int(xs.min() - 2), int(xs.max() + 2), 5]
    assert ax.Yrange == [int((ds.min() - 2) * 1000), int((ds.max() + 2) * 1000), 5]
    assert ax.YFactor == 0.001
    # After the derivative both buttons change nothing.
    shown = [list(c.data[1]) for c in w.CvCurve1]
    ui.derive()
    ui.smooth("1")
    assert [list(c.data[1]) for c in w.CvCurve1] == shown


def test_buttons_act_only_on_data_views_and_an_empty_chart(ui, runs):
    w = ui.add_files([r["path"] for r in runs])
    ui.choose(3, 3)
    data = [list(c.data[1]) for c in w.CvCurve1]
    ui.smooth("3")
    ui.derive()
    assert [list(c.data[1]) for c in w.CvCurve1] == data and w.current_method == "ConvtoTemp"
    ui.choose(0, 0)
    ui.clear()
    ui.derive()  # nothing on show: nothing to derive, no error
    ui.smooth("2")
    assert list(w.CvCurve1) == [] and w.current_method == "TemperatureSignal"


def test_views_end_without_result_after_an_import_that_stops_early(ui, runs, tmp_path):
    broken = write_run(tmp_path / "broken.txt", 7)["path"]
    w = ui.add_files([runs[0]["path"], broken, runs[1]["path"]])
    ui.choose(1, 0)
    assert len(w.CvCurve1) == 3
    broken.write_text("nothing to read here\n")
    ui.messages_clear()
    for x_item, y_item in [(1, 1), (2, 0), (0, 2)]:
        ui.choose(x_item, y_item)  # the import stops at the second file: no result
        assert any("broken.txt" in m and "error" in m for m in ui.messages())
        assert list(w.CvCurve1) == [] and list(w.CvSGCurve) == []
    ui.add_files([runs[2]["path"]])  # the overview reads every file: it stops there too
    assert list(w.CvCurve1) == [] and list(w.CvSGCurve) == []


def test_few_checked_files_keep_the_curves(ui, runs):
    w = ui.add_files([r["path"] for r in runs[:2]])
    assert list(w.CvCurve1) == []
    ui.messages_clear()
    ui.choose(0, 2)
    assert ui.messages() == ["The number of selected files is less than 3"]
    assert w.CurveAxis_PB1.Ytitle == "MassConvRate(%/min)"
    ui.choose(1, 0)
    assert ui.messages() == ["The number of selected files is less than 3"]


def test_range_functions(ui):
    w = ui.window
    assert w.Axisint(0, 10) == (-2, 12) and type(w.Axisint(0, 10)[0]) is int
    assert w.Axisint(75.3, 100.0) == pytest.approx((73.3, 102.0))
    assert w.concatenate([[3, 1], [7]], [np.array([0.0, 100.0])]) == (-1, 9, -2, 102)
    with pytest.raises(TypeError):
        w.Axisint(1)


def test_cancelled_add_new_changes_nothing(ui, runs):
    w = ui.add_files([r["path"] for r in runs])
    ui.choose(1, 1)
    shown, kept = list(w.CvCurve1), list(w.CvSGCurve)
    T.click_node(ui.node(0, 0))  # the dialog is cancelled: no answer was given
    T.process_events()
    assert list(w.CvCurve1) == shown and list(w.CvSGCurve) == kept
    assert w.fileArr == [r["path"].name for r in runs] and w.current_method == "TimeConversion"
