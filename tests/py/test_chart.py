"""The chart widget in the real host: the main chart, the secondary axis, the legend, the mouse
read-out, saving the chart as a picture, the hex text of a file and the tick-label rounding.

A paint is recorded by standing a proxy in for the window's paint box: every canvas call and
property write goes through to the real canvas (with the host's real text metrics) and is noted.
Expected positions follow from the chart's layout rules with the metrics the host reported.
"""

import math
import os
import random
import time

import numpy as np
import pytest
from PIL import Image as PILImage

import Corvane

T = Corvane._testing
WIDTH, HEIGHT = 797, 598  # PaintBox1 at its design size
MARGIN = 160  # font size 16: scale 80, margin twice that
AXIS_Y = HEIGHT - MARGIN


@pytest.fixture
def kinvera(tool):
    import Kinvera

    return Kinvera


@pytest.fixture
def window(tool, kinvera):
    """The main window with the chart records as it creates them and the chart at its design size."""
    w = tool
    w.CurveAxis_PB1 = kinvera.CvCurveAxis()
    w.CurveAxis_PB1_2 = kinvera.CvCurveAxis2()
    w.CvCurve1, w.E_err, w.AuxiLine_PB1 = [], [], []
    w.PaintBox1.Width, w.PaintBox1.Height = WIDTH, HEIGHT
    w.PaintBox4.Width, w.PaintBox4.Height = 133, HEIGHT
    T.process_events()
    return w


def curve(kinvera, xs, ys, axis=0, type=0, color=255, name="a.txt"):
    c = kinvera.CvCurve()
    c.data, c.type, c.color, c.name = [xs, ys, axis], type, color, name
    return c


class Recorder:
    """Stands in for a paint box, a canvas, or a pen, brush or font, and notes what is done."""

    def __init__(self, target, name, log):
        object.__setattr__(self, "_target", target)
        object.__setattr__(self, "_name", name)
        object.__setattr__(self, "_log", log)

    def __getattr__(self, attr):
        value = getattr(self._target, attr)
        if attr in ("Canvas", "Pen", "Brush", "Font"):
            return Recorder(value, attr, self._log)
        if not callable(value):
            return value

        def call(*args):
            result = value(*args)
            self._log.append((attr, tuple(points(a) for a in args), result))
            return result

        return call

    def __setattr__(self, attr, value):
        setattr(self._target, attr, value)
        self._log.append((f"{self._name}.{attr}", value))


def points(arg):
    return [(p.X, p.Y) for p in arg] if isinstance(arg, list) else arg


def record_paint(window, box_name):
    """The calls of one paint of a box of the window, made by the host."""
    log = []
    box = getattr(window, box_name)
    shown = box.Visible
    box.Visible = True
    setattr(window, box_name, Recorder(box, box_name, log))
    try:
        box.Refresh()
        T.process_events()
    finally:
        setattr(window, box_name, box)
        box.Visible = shown
    assert log, "the host did not paint " + box_name
    return log


def texts(log):
    """(x, y, text) of every TextOut, in order."""
    return [e[1] for e in log if e[0] == "TextOut"]


def measured(log, what):
    """What the host answered to TextWidth or TextHeight, by text."""
    return {e[1][0]: e[2] for e in log if e[0] == what}


def curve_drawing(log):
    """The drawing calls and pen writes after the axes, whose x title is the last text."""
    last_text = max(k for k, e in enumerate(log) if e[0] == "TextOut")
    keep = ("MoveTo", "LineTo", "Polyline", "PolyBezier", "Pen.Width", "Pen.Color", "Pen.Style")
    return [(e[0], e[1]) for e in log[last_text + 1 :] if e[0] in keep]


def test_default_axes_labels_titles_and_canvas_state(window):
    window.CurveAxis_PB1.Xtitle, window.CurveAxis_PB1.Ytitle = "Temperature(K)", "Mass(%)"
    log = record_paint(window, "PaintBox1")
    assert window.CurveAxis_PB1.scale == 80
    height, width = measured(log, "TextHeight"), measured(log, "TextWidth")
    out = texts(log)

    y_ticks = [AXIS_Y] + [AXIS_Y - int(AXIS_Y * i / 5) for i in range(1, 5)]
    y_labels = ["75", "80.0", "85.0", "90.0", "95.0"]
    expected = [(90, int(y - height[t] / 2), t) for y, t in zip(y_ticks, y_labels)]
    expected += [(90, 0, "100"), (30, int((HEIGHT - MARGIN + height["Mass(%)"]) / 2) + 40, "Mass(%)")]
    x_ticks = [MARGIN] + [WIDTH - int((WIDTH - MARGIN) * i / 5) for i in range(1, 5)]
    x_labels = ["250", "490", "430", "370", "310"]  # inner ticks count from the right end
    bottom = int(HEIGHT - 8 * MARGIN / 9)
    expected += [(int(x - width[t] / 2), bottom, t) for x, t in zip(x_ticks, x_labels)]
    expected += [(WIDTH - width["550"], bottom, "550")]
    title_width = width["Temperature(K)"]
    expected += [(int((WIDTH + MARGIN) / 2 - title_width / 2), int(HEIGHT - MARGIN / 2), "Temperature(K)")]
    assert out == expected

    lines = [e[1] for e in log if e[0] in ("MoveTo", "LineTo")]
    assert lines[:3] == [(160, 0), (160, AXIS_Y), (142, AXIS_Y)]  # y axis and its bottom tick
    assert ((160, 1), (142, 1)) == (lines[11], lines[12])  # the top tick sits at y = 1
    assert [(796, AXIS_Y), (796, bottom)] == lines[-2:]  # right end tick on the last column
    # The title turns up and back; pen and font end as the paint left or found them.
    assert [e for e in log if e[0] == "Font.Orientation"] == [("Font.Orientation", "900"), ("Font.Orientation", "0")]
    canvas = window.PaintBox1.Canvas
    assert [e for e in log if e[0] == "Pen.Width"][-1] == ("Pen.Width", 1)
    assert [e for e in log if e[0] == "Font.Size"][-1] == ("Font.Size", 16)
    assert canvas.Pen.Style == "psSolid"


def test_wide_y_labels_shrink_and_set_the_x_label_size(window):
    window.CurveAxis_PB1.Yrange = [10000, 20000, 2]
    log = record_paint(window, "PaintBox1")
    width = measured(log, "TextWidth")
    assert width["10000"] > 142 - 90 - 10, "the label must be too wide for this case"
    shrunk = int(width["10000"] / 5 / 2)
    sizes = [e[1] for e in log if e[0] == "Font.Size"]
    # Bottom label shrunk and restored, inner label "15000" likewise; the x labels take the
    # smallest size, and the size the paint found comes back for the x title.
    assert sizes[:4] == [shrunk, 16, int(width["15000"] / 5 / 2), 16]
    x_size = min(shrunk, int(width["15000"] / 5 / 2))
    assert sizes[-2:] == [x_size, 16]
    assert [t for _, _, t in texts(log)][:3] == ["10000", "15000", "20000"]


@pytest.mark.parametrize(
    "field, value, last_text, message",
    [
        ("Yrange", [75, 100, 0], "75", "division by zero"),
        ("Yrange", [75, 100, 5.0], "75", "integer"),
        ("Xrange", [250, 550, 0], "250", "division by zero"),
        ("Xrange", [250, 550], "250", "index"),
    ],
)
def test_a_broken_range_stops_the_paint_and_prints_why(kinvera, window, capsys, field, value, last_text, message):
    setattr(window.CurveAxis_PB1, field, value)
    window.CvCurve1 = [curve(kinvera, [300, 400], [80, 90])]
    log = record_paint(window, "PaintBox1")
    out = [t for _, _, t in texts(log)]
    assert out[-1] == last_text
    assert not any(e[0] == "Polyline" for e in log)
    if field == "Xrange":
        assert "100" in out  # the whole y axis and its title came first
    assert message in capsys.readouterr().out


def px(x):  # on the range [0, 100]
    return int(MARGIN + (WIDTH - MARGIN) * x / 100)


def py(y):
    return int(AXIS_Y - AXIS_Y * y / 100)


def cross(x, y, d):
    return [("MoveTo", (x - d, y - d)), ("LineTo", (x + d, y + d)), ("MoveTo", (x - d, y + d)), ("LineTo", (x + d, y - d))]


def diamond(x, y, d):
    return [("MoveTo", (x - d, y)), ("LineTo", (x, y + d)), ("LineTo", (x + d, y)), ("LineTo", (x, y - d)), ("LineTo", (x - d, y))]


def error_bar(x, y, h):
    return [("MoveTo", (x - 4, y + h)), ("LineTo", (x + 4, y + h)), ("MoveTo", (x - 4, y - h)), ("LineTo", (x + 4, y - h)), ("MoveTo", (x, y + h)), ("LineTo", (x, y - h))]


def test_curve_types_auxiliary_lines_and_pen_restoring(kinvera, window, capsys):
    window.CurveAxis_PB1.Xrange, window.CurveAxis_PB1.Yrange = [0, 100, 5], [0, 100, 5]
    window.E_err = [2.5, 3.5]  # ties go to even: bars of 2 and 4 pixels
    xs, ys = [0, 50, 100, 150, 20], [0, 50, 100, 50, float("nan")]  # the last two drop
    kept = [(px(0), py(0)), (px(50), py(50)), (px(100), py(100))]
    links = [c for (x0, y0), (x1, y1) in zip(kept, kept[1:]) for c in [("MoveTo", (x0, y0 - 6)), ("LineTo", (x1, y1 + 6))]]
    types = [  # type, colour, what it draws with width 2 between saving and restoring the pen
        (0, 255, [("Polyline", (kept,))]),
        (1, 65280, [c for x, y in kept for c in cross(x, y, 4)]),
        (2, 0, [("PolyBezier", (kept,))]),
        (3, 16711680, [c for x, y in kept for c in diamond(x, y, 6)] + [("Pen.Width", 3)] + links),
        (4, 8087790, [("Pen.Style", "psDash"), ("Pen.Width", 1), ("Polyline", (kept,)), ("Pen.Style", "psSolid")]),
        (7, 224, []),
    ]
    window.CvCurve1 = [curve(kinvera, xs, ys, type=t, color=c) for t, c, _ in types]
    window.CvCurve1.append(curve(kinvera, xs, ys, type=5, color=255))
    expected = [c for _, colour, body in types for c in [("Pen.Width", 2), ("Pen.Color", colour)] + body + [("Pen.Width", 1), ("Pen.Color", 0)]]
    # Type 5 ignores its colour and has three kept points but two bar lengths: the paint ends at
    # the third, leaving the bar colour on the pen.
    expected += [("Pen.Width", 2), ("Pen.Color", 255), ("Pen.Color", "0x0000CD"), ("Polyline", (kept,)), ("Pen.Color", "0xDC143C")]
    expected += [c for (x, y), h in zip(kept, [2, 4]) for c in error_bar(x, y, h)]
    assert curve_drawing(record_paint(window, "PaintBox1")) == expected
    assert "list index out of range" in capsys.readouterr().out
    assert window.PaintBox1.Canvas.Pen.Color == "0xDC143C"

    # Without the failing curve the dotted auxiliary lines follow, with the pen the paint found:
    # horizontal at y = 50 (150 lies outside), vertical at x = 25.
    aux_h, aux_v = kinvera.CvAuxiLine(), kinvera.CvAuxiLine()
    aux_h.type, aux_h.data, aux_v.data = 1, [50, 150], [25]
    window.AuxiLine_PB1 = [aux_h, aux_v]
    window.CvCurve1.pop()
    calls = curve_drawing(record_paint(window, "PaintBox1"))
    assert calls[-7:] == [("Pen.Color", "0xDC143C"), ("Pen.Style", "psDot"), ("MoveTo", (MARGIN, py(50))), ("LineTo", (WIDTH, py(50))), ("MoveTo", (px(25), AXIS_Y)), ("LineTo", (px(25), 0)), ("Pen.Style", "psSolid")]


def test_curve_on_the_secondary_axis_and_a_curve_without_axis_choice(kinvera, window, capsys):
    window.CvCurve1 = [curve(kinvera, [250, 400], [1, 2], axis=1), curve(kinvera, [250], [80])]
    window.CvCurve1[1].data = [[250], [80]]
    calls = curve_drawing(record_paint(window, "PaintBox1"))
    polylines = [e[1][0] for e in calls if e[0] == "Polyline"]
    # y on the secondary range [0, 2]: 1 is half way up.
    assert polylines == [[(MARGIN, int(AXIS_Y - AXIS_Y * 1 / 2)), (int(MARGIN + 637 * 150 / 300), 0)]]
    assert calls[-1] == ("Pen.Color", 0)  # the second curve never set its pen
    assert "point_kind can't get" in capsys.readouterr().out


# A curve's axis and type that equal a number as the interpreter compares them stand for it.
@pytest.mark.parametrize("axis, type", [(np.array(0), np.array([1])), (np.int64(0), 1.0),
                                        (False, np.float32(1))])
def test_axis_and_type_that_equal_a_number_stand_for_it(kinvera, window, axis, type):
    window.CvCurve1 = [curve(kinvera, [250, 400], [80, 90], axis=0, type=1)]
    plain = curve_drawing(record_paint(window, "PaintBox1"))
    window.CvCurve1 = [curve(kinvera, [250, 400], [80, 90], axis=axis, type=type)]
    assert curve_drawing(record_paint(window, "PaintBox1")) == plain


def test_many_points_on_one_pixel_are_sent_once(kinvera, window):
    xs = np.linspace(250, 550, 20000)
    ys = 75 + 25 * (xs - 250) / 300 + np.where(np.arange(20000) % 2, 0.001, 0)
    window.CvCurve1 = [curve(kinvera, xs, ys)]
    (line,) = [e[1][0] for e in record_paint(window, "PaintBox1") if e[0] == "Polyline"]
    inside = [(x, y) for x, y in zip(xs, ys) if 75 <= y <= 100]
    every = [(int(MARGIN + 637 * (x - 250) / 300), int(AXIS_Y - AXIS_Y * (y - 75) / 25)) for x, y in inside]
    distinct = [p for k, p in enumerate(every) if k == 0 or p != every[k - 1]]
    assert line == distinct and len(line) < 2000


def test_painted_picture_shows_axes_and_curve(kinvera, window, tmp_path):
    window.CvCurve1 = [curve(kinvera, [250, 550], [87.5, 87.5], color=255)]  # red, 0x00BBGGRR
    window.PaintBox1.Refresh()
    T.process_events()
    path = tmp_path / "chart.png"
    window.PaintBox1.SaveFilePNG(str(path))
    img = np.asarray(PILImage.open(path).convert("RGB")).astype(int)
    assert img.shape == (HEIGHT, WIDTH, 3)
    row = int(AXIS_Y - AXIS_Y * 12.5 / 25)
    assert tuple(img[row, 400]) == (255, 0, 0)
    assert tuple(img[300, MARGIN]) == (0, 0, 0) and tuple(img[AXIS_Y, 400]) == (0, 0, 0)
    assert tuple(img[100, 400]) == (255, 255, 255)


# A pen of each width along the top edge of the chart, and the rows its stroke reaches: half its
# width below the edge, every row of the picture once it is twice as wide as the picture is high.
PEN_REACH = [(40, 20), (400, 200), (797, 398), (1196, HEIGHT - 1), (1500, HEIGHT - 1),
             (46341, HEIGHT - 1), (2**31 - 1, HEIGHT - 1)]


def test_a_pen_wider_than_the_picture_paints_as_wide_as_it_is(kinvera, window, tmp_path):
    window.CurveAxis_PB1.Xrange, window.CurveAxis_PB1.Yrange = [0, 100, 5], [0, 100, 5]
    path = tmp_path / "chart.png"
    for width, last_row in PEN_REACH:
        c = curve(kinvera, [0, 100], [100, 100], color=255)  # red, along the top edge
        c.width = width
        window.CvCurve1 = [c]
        window.PaintBox1.Refresh()
        T.process_events()
        window.PaintBox1.SaveFilePNG(str(path))
        column = np.asarray(PILImage.open(path).convert("RGB")).astype(int)[:, 400]
        red = np.flatnonzero(np.all(column == (255, 0, 0), axis=1))
        assert (red[0], len(red)) == (0, red[-1] + 1), width  # one band from the top edge down
        assert abs(red[-1] - last_row) <= 1, (width, red[-1])


SECONDARY = [
    ([0, 2, 8], 1, ["0.0", "0.25", "0.5", "0.75", "1.0", "1.25", "1.5", "1.75"], "2"),
    ([-512.3, 35.7, 8], 0.001, ["-0.51", "-0.44", "-0.38", "-0.31", "-0.24", "-0.17", "-0.1", "-0.03"], "0.04"),
    ([0.0, 20.0, 8], 0.001, ["0.0", "0.0", "0.01", "0.01", "0.01", "0.01", "0.01", "0.02"], "0.02"),
    # The same range as float64: 0.005 rounds to 0.0 by the array library (0.5 to even) but to
    # 0.01 by the interpreter's float (it lies above the tie).
    ([np.float64(0.0), np.float64(20.0), 8], 0.001, ["0.0", "0.0", "0.0", "0.01", "0.01", "0.01", "0.02", "0.02"], "0.02"),
]


@pytest.mark.parametrize("y_range, factor, labels, top", SECONDARY)
def test_secondary_axis_ticks_and_labels(window, y_range, factor, labels, top):
    window.CurveAxis_PB1_2.Yrange, window.CurveAxis_PB1_2.YFactor = y_range, factor
    box = window.PaintBox4
    log = record_paint(window, "PaintBox4")
    assert window.CurveAxis_PB1_2.scale == 80
    axis_y = box.Height - MARGIN
    ticks = [axis_y - int(axis_y * i / 8 + 1) for i in range(8)]
    height = measured(log, "TextHeight")
    title = "MassDerivate(%/K)"
    expected = [(15, int(y - height[t] / 2), t) for y, t in zip(ticks, labels)] + [(15, 0, top)]
    expected += [(70, int((box.Height - MARGIN + height[title]) / 2) + 40, title)]
    assert texts(log) == expected
    lines = [e[1] for e in log if e[0] in ("MoveTo", "LineTo")]
    assert lines[:2] == [(0, 0), (0, axis_y)] and lines[-2:] == [(0, 0), (10, 0)]
    assert [e for e in log if e[0] == "Pen.Width"] == [("Pen.Width", 3)]  # never set back


def test_legend_leaves_out_only_fitted_lines_and_dashed_twins(kinvera, window):
    names = ["a.txt", "range line", "a.txt_Dashed", "b.txt", "orange.txt", "Range line", "b.txt"]
    window.CvCurve1 = [curve(kinvera, [], [], color=k + 1, name=n) for k, n in enumerate(names)]
    raw = record_paint(window, "PaintBox2")
    log = [(e[0], rect(e[1][0]) if e[0] == "FillRect" else e[1]) for e in raw if e[0] != "TextHeight"]
    box = window.PaintBox2
    background = box.Canvas.Brush.Color
    h = measured(raw, "TextHeight")["a.txt"]
    expected = [("FillRect", (0, 0, box.Width, box.Height))]
    listed = [("a.txt", 1), ("b.txt", 4), ("orange.txt", 5), ("Range line", 6), ("b.txt", 7)]
    for row, (name, colour) in enumerate(listed):
        top = row * (h + 2)
        expected += [("Brush.Color", colour), ("FillRect", (2, top, 48, top + h)), ("Brush.Color", background), ("TextOut", (50, top, name))]
    assert log == expected

    window.CvCurve1 = []
    assert [e[0] for e in record_paint(window, "PaintBox2")] == ["FillRect"]


def rect(r):
    return (r.Left, r.Top, r.Right, r.Bottom)


READ_OUT = [
    (55, (110, 488), None),  # on the margin of 110: nothing written
    (55, (111, 487), "x:250.44     y: 75.05   "),
    (55, (796, 0), "x:549.56     y: 100.0   "),
    (80, (478, 120), "x:399.76     y: 93.15   "),
    (80, (160, 100), None),
    (80, (161, 437), "x:250.47     y: 75.06   "),
]


def test_mouse_read_out(window):
    box, label = window.PaintBox1, window.Label25
    for scale, (x, y), caption in READ_OUT:
        label.Caption = "before"
        window.CurveAxis_PB1.scale = scale
        T.mouse_move(box, x, y)
        assert label.Caption == (caption or "before"), (scale, x, y)

    axis = window.CurveAxis_PB1
    axis.Xrange, axis.XFactor, axis.Yrange, axis.YFactor, axis.scale = [149, 171, 5], 0.01, [-12, -9, 5], 1, 80
    T.mouse_move(box, 300, 200)
    assert label.Caption == "x:1.54     y: -10.37   "
    # A margin as wide as the box leaves no plot area: nothing is written and nothing fails.
    axis.scale = WIDTH / 2
    label.Caption = "before"
    window.ShowPoint(box, [], 500, 100)
    assert label.Caption == "before"


@pytest.mark.parametrize("method", ["KAS", "ASTM E698"])
def test_saveimage_proposes_a_timed_name_and_saves_the_chart(window, tmp_path, method):
    window.current_method = method
    target = tmp_path / "chart.png"
    T.answer("save_file", str(target))
    before = int(time.time())
    window.saveimage(None)
    after = int(time.time())
    ((kind, (title, folder, filter_, name)),) = T.requests()
    assert (kind, title, folder, filter_) == ("save_file", "save image", "", "*.png")
    assert name in {f"{method}_{t}.png" for t in range(before, after + 1)}
    assert PILImage.open(target).size == (WIDTH, HEIGHT)

    # Cancelled (the test host answers nothing): nothing is saved and nothing fails.
    window.saveimage(sender=None)
    assert sorted(os.listdir(tmp_path)) == ["chart.png"]


def test_change16_writes_bytes_as_hex(window, tmp_path):
    cases = [(b"abc", "616263"), (bytes([0, 255, 16]), "00ff10"), (b"", ""), (bytes(range(256)) * 300, bytes(range(256)).hex() * 300)]
    for k, (content, hex_text) in enumerate(cases):
        path = tmp_path / f"f{k}.bin"
        path.write_bytes(content)
        assert window.change16(str(path)) == hex_text
    assert window.change16(filename=str(tmp_path / "f0.bin")) == "616263"
    with pytest.raises(FileNotFoundError):
        window.change16(str(tmp_path / "missing.bin"))
    with pytest.raises(IsADirectoryError):
        window.change16(str(tmp_path))


def reference_numb_convert(a):
    """The label rounding rules, written from their description."""
    if isinstance(a, int):
        return a
    if not isinstance(a, float):
        return None
    if a > 100:
        return int(a)
    if abs(a) > 10:
        return round(a, 1)
    if abs(a) > 0.1:
        return round(a, 2)
    if a < 0:
        return round(a, 2)
    return round(a, 5)


NUMB_CONVERT = [
    (150.7, "150"), (100.5, "100"), (100.0, "100.0"), (-150.25, "-150.2"), (12.345, "12.3"),
    (10.05, "10.1"), (10.0, "10.0"), (0.125, "0.12"), (0.375, "0.38"), (0.1, "0.1"), (-0.1, "-0.1"),
    (-0.05, "-0.05"), (-0.004, "-0.0"), (0.05, "0.05"), (0.000123456, "0.00012"), (0.000012, "1e-05"),
    (0.000004, "0.0"), (0.0, "0.0"), (float("nan"), "nan"), (-math.inf, "-inf"), (5, "5"), (True, "True"),
    ("abc", "None"), (None, "None"), (np.float32(12.5), "None"), (np.int64(5), "None"),
    (np.float64(10.05), "10.0"),  # the array library's own rounding: 100.5 is a tie, to even
]


def test_numb_convert(window):
    for value, label in NUMB_CONVERT:
        assert str(window.numb_convert(value)) == label, value
    assert window.numb_convert(a=True) is True
    assert type(window.numb_convert(np.float64(12.345))) is np.float64
    assert type(window.numb_convert(150.7)) is int
    with pytest.raises(OverflowError):
        window.numb_convert(math.inf)
    with pytest.raises(TypeError):
        window.numb_convert()

    rng = random.Random(5)
    for _ in range(20000):
        v = rng.choice([rng.uniform(-300, 300), rng.uniform(-0.2, 0.2), round(rng.uniform(-20, 20), 3)])
        for value in (v, np.float64(v)):
            got, want = window.numb_convert(value), reference_numb_convert(value)
            assert type(got) is type(want) and str(got) == str(want), value
