"""The paint box canvas: drawing, pens, brushes, fonts, saving the picture, speed."""

import time

import numpy as np
import pytest
from PIL import Image as PILImage

import Corvane
from Corvane import *  # noqa: F401,F403

T = Corvane._testing


pytestmark = pytest.mark.usefixtures("host_test_mode")


def paint_box(paint, width=300, height=200, color=clWhite, font_height=-21):
    form = frmCvForm()
    form.ClientWidth, form.ClientHeight = width + 20, height + 20
    pb = PaintBox(form)
    pb.Parent, pb.Left, pb.Top, pb.Width, pb.Height = form, 10, 10, width, height
    pb.Color = color
    pb.Font.Height, pb.Font.Name = font_height, "Segoe UI"
    pb.OnPaint = paint
    form.Show()
    T.process_events(10)
    return form, pb


def picture(pb, tmp_path):
    path = tmp_path / "pb.png"
    pb.SaveFilePNG(str(path))
    return np.asarray(PILImage.open(path).convert("RGB")).astype(int)


def test_lines_and_fills_land_on_the_picture(tmp_path):
    def paint(sender):
        c = sender.Canvas
        c.FillRect(Rect(0, 0, sender.Width, sender.Height))  # the box's colour at paint start
        c.Brush.Color = 0x00FF00  # green, as 0x00BBGGRR
        c.FillRect(Rect(200, 100, 250, 150))
        c.Pen.Color, c.Pen.Width = clRed, 3
        c.MoveTo(10, 20)
        c.LineTo(190, 20)
        old = c.Pen.Color
        c.Pen.Color = "0x0000CD"  # a text colour is web order: medium blue
        c.Polyline([Point(10, 60), Point(100, 60), Point(100, 90)])
        c.Pen.Color = old
        c.Pen.Style = "psDot"
        c.PolyBezier([Point(10, 150), Point(60, 150), Point(120, 150), Point(180, 150)])
        c.Polyline([])  # an empty list draws nothing

    _, pb = paint_box(paint, color=0xF0F0F0)
    img = picture(pb, tmp_path)
    assert img.shape == (200, 300, 3)
    assert tuple(img[20, 100]) == (255, 0, 0) and tuple(img[19, 100]) == (255, 0, 0)
    assert tuple(img[60, 50]) == (0, 0, 205) and tuple(img[75, 100]) == (0, 0, 205)
    assert tuple(img[120, 220]) == (0, 255, 0)
    assert tuple(img[5, 5]) == (240, 240, 240)
    assert (img[148:153, 10:180] == (255, 0, 0)).all(axis=2).any() and not (img[148:153, 10:180] == (255, 0, 0)).all(axis=2).all()


def test_pen_brush_and_font_keep_what_is_set():
    seen = {}

    def paint(sender):
        c = sender.Canvas
        seen["start"] = (c.Font.Size, c.Brush.Color, c.Font.Orientation)
        for obj, name, value in [(c.Pen, "Width", 3), (c.Pen, "Color", "0xDC143C"),
                                 (c.Pen, "Color", 9662683), (c.Pen, "Style", "psDash"),
                                 (c.Brush, "Color", 14423100), (c.Font, "Size", 7),
                                 (c.Font, "Orientation", "900"), (c.Font, "Orientation", "0")]:
            setattr(obj, name, value)
            seen[name] = getattr(obj, name)
        c.Font.Size = 16
        seen["width"] = c.TextWidth("250")
        with pytest.raises(ValueError, match="psFoo"):
            c.Pen.Style = "psFoo"

    form, pb = paint_box(paint)
    pb.Refresh()
    assert seen["start"] == (16, clWhite, 0)  # the box's font (-21) and colour
    assert seen == {**seen, "Width": 3, "Color": 14423100, "Style": "psDash", "Size": 7,
                    "Orientation": "0"}
    assert pb.Canvas.Pen.Width == 3  # the pen stays between paints
    assert 20 < seen["width"] < 60
    with pytest.raises(RuntimeError, match="OnPaint"):
        pb.Canvas.LineTo(1, 1)
    with pytest.raises(TypeError, match="item 1"):
        def bad(sender):
            sender.Canvas.Polyline([Point(0, 0), "x"])
        pb.OnPaint = bad
        pb.Refresh()
        raise TypeError(T.log()[-1][1])  # paint errors go to the log only
    assert T.messages() == []


def test_text_is_drawn_on_the_brush_and_turns_upwards(tmp_path):
    def paint(sender):
        c = sender.Canvas
        c.Brush.Color = clWhite
        c.FillRect(Rect(0, 0, 300, 200))
        c.Brush.Color = 0xC0C0C0
        c.TextOut(10, 10, "Legend")  # opaque: on the brush colour
        c.Font.Orientation = "900"
        c.Brush.Color = clWhite
        c.TextOut(200, 190, "Mass (%)")
        c.Font.Orientation = "0"

    _, pb = paint_box(paint)
    img = picture(pb, tmp_path)
    assert tuple(img[11, 11]) == (192, 192, 192)
    dark = np.argwhere((img < 100).all(axis=2))
    upright = dark[dark[:, 1] >= 150]
    rows, cols = np.ptp(upright[:, 0]), np.ptp(upright[:, 1])
    assert rows > 2 * cols and upright[:, 0].max() <= 190 and upright[:, 1].min() >= 200


def test_refresh_repaints_at_once_and_follows_the_size(tmp_path):
    calls = []
    form, pb = paint_box(lambda s: calls.append((s.Width, s.Height)))
    pb.Anchors = ["akLeft", "akTop", "akRight", "akBottom"]
    calls.clear()
    pb.Refresh()
    assert calls == [(300, 200)]
    T.resize(form, 420, 320)
    assert picture(pb, tmp_path).shape == (300, 400, 3) and calls[-1] == (400, 300)
    pb.SaveFilePNG("")  # a cancelled save dialog gives an empty name: nothing is written


def test_a_box_shown_again_paints_what_its_records_hold_now(tmp_path):
    colour = {"now": clRed}

    def paint(sender):
        sender.Canvas.Brush.Color = colour["now"]
        sender.Canvas.FillRect(Rect(0, 0, sender.Width, sender.Height))

    form, pb = paint_box(paint)
    shown = tmp_path / "shown.png"
    T.screenshot(pb, str(shown))
    assert tuple(np.asarray(PILImage.open(shown).convert("RGB"))[50, 50]) == (255, 0, 0)
    for hide in (lambda: setattr(pb, "Visible", False), lambda: setattr(form, "Visible", False)):
        hide()
        T.process_events(10)
        colour["now"] = 0x00FF00 if colour["now"] == clRed else clRed  # changed, and not refreshed
        pb.Visible = form.Visible = True
        T.process_events(10)
        T.screenshot(pb, str(shown))
        expected = (0, 255, 0) if colour["now"] == 0x00FF00 else (255, 0, 0)
        assert tuple(np.asarray(PILImage.open(shown).convert("RGB"))[50, 50]) == expected


def test_mouse_move_reaches_the_handler():
    moves = []
    form, pb = paint_box(lambda s: None)

    def move(sender, shift, x, y):
        moves.append((sender.Width, shift, x, y))
        if x > 100:
            raise ZeroDivisionError("outside")

    pb.OnMouseMove = move
    T.mouse_move(pb, 40, 50)
    T.mouse_move(pb, 140, 50)
    assert moves == [(300, [], 40, 50), (300, [], 140, 50)]
    assert T.messages() == [] and "ZeroDivisionError" in T.log()[-1][1]
    pb.OnMouseMove = None
    T.mouse_move(pb, 10, 10)
    assert len(moves) == 2


def test_seven_curves_of_20000_points_paint_faster_than_agg():
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    rng = np.random.default_rng(1)
    x = np.linspace(110, 797, 20000)
    curves = [300 + 200 * np.sin(x / (40 + 5 * k)) + rng.normal(0, 2, x.size) for k in range(7)]
    points = [[Point(int(a), int(b)) for a, b in zip(x, y)] for y in curves]

    painted = []

    def paint(sender):
        painted.append(1)
        c = sender.Canvas
        c.FillRect(Rect(0, 0, sender.Width, sender.Height))
        for k, pts in enumerate(points):
            c.Pen.Width, c.Pen.Color = 2, 3187189 * (k + 1) % 0xFFFFFF
            c.Polyline(pts)

    _, pb = paint_box(paint, 797, 598)

    def host():
        pb.Refresh()

    fig = plt.figure(figsize=(7.97, 5.98), dpi=100)
    ax = fig.add_axes([0, 0, 1, 1])
    for y in curves:
        ax.plot(x, y, linewidth=2)

    def agg():
        fig.canvas.draw()

    def best(f):
        times = []
        for _ in range(5):
            t = time.perf_counter()
            f()
            times.append(time.perf_counter() - t)
        return min(times)

    ours, theirs = best(host), best(agg)
    assert len(painted) >= 5
    plt.close(fig)
    print(f"seven curves of 20,000 points: host {ours * 1e3:.1f} ms, Agg {theirs * 1e3:.1f} ms")
    assert ours <= theirs


# ---- values at the edges, each case in a process of its own ------------------------------------

PICTURE = """
import numpy as np
from PIL import Image as PILImage
form = frmCvForm()
form.ClientWidth, form.ClientHeight = 320, 220
pb = PaintBox(form)
pb.Parent, pb.Left, pb.Top, pb.Width, pb.Height, pb.Color = form, 10, 10, 300, 200, clWhite
seen, said = {{}}, []

def paint(sender):
    c = sender.Canvas
    c.FillRect(Rect(0, 0, 300, 200))
    c.Pen.Color = c.Brush.Color = clRed
    try:
        {draw}
    except Exception as error:
        said.append(repr(error))

pb.OnPaint = paint
form.Show()
T.process_events(10)
pb.SaveFilePNG({png!r})
img = np.asarray(PILImage.open({png!r}).convert("RGB"))
red = lambda x, y: tuple(img[y, x]) == (255, 0, 0)
assert not said, said
{check}
"""

EDGES_OF_INT = {  # what is drawn, and what the picture then shows
    "a pen 46341 pixels wide": (
        "c.Pen.Width = 46341; c.Polyline([Point(10, 100), Point(290, 100)])",
        "assert red(150, 20) and red(5, 190)"),  # wider than the picture: it covers it
    "a line between points beyond 32 bits": (  # through (100, 200), to within a pixel
        "c.Polyline([Point(-2**62, 100 - 2**62), Point(2**62, 100 + 2**62)])",
        "assert (img[199:202, 99:102] == (255, 0, 0)).all(axis=2).any()"),
    "control points at the edges of int": (  # the curve is longer than int pixels
        "c.PolyBezier([Point(10, 100), Point(2**31 - 1, 2**31 - 1), Point(-2**31, 2**31 - 1),"
        " Point(10, 110)])",
        "assert (img[:, 20:] == (255, 0, 0)).all(axis=2).any()"),  # not only a line to the end
    "a fill between the corners of 64 bits": (
        "c.FillRect(Rect(-2**63, 0, 2**63 - 1, 50))", "assert red(150, 25) and not red(150, 60)"),
    "a frame between the edges of int": (
        "c.Rectangle(-2**31, 0, 2**31 - 1, 50)", "assert red(150, 25) and not red(150, 60)"),
    "text at the edge of int": (
        "c.TextOut(2**31 - 1, 10, 'Mass'); seen['pen'] = c.PenPos[0]",
        "assert seen['pen'] > 2**31 - 1"),
    "a font as large as int": (
        "c.Font.Size = 2**31 - 1; seen['size'] = c.Font.Size; c.TextOut(0, 0, 'M')",
        "assert 0 < seen['size'] < 2**31 and red(150, 100)"),  # its box, on the brush, covers it
    "a control placed by its centre": """
form = frmCvForm()
box = GroupBox(form)
box.Parent, box.Width = form, 10
b = Button(form)
b.Parent, b.Left, b.Width = box, 16777215, 16777215
b.Anchors = []  # keeps its centre's relative place when the box widens a hundredfold
box.Width = 1000
assert b.Left == 16777215, b.Left
""",
}


@pytest.mark.parametrize("case", EDGES_OF_INT)
def test_values_at_the_edges_of_int_are_drawn_soundly(case, tmp_path):
    """Whole numbers beyond int and 64 bits, where the arithmetic on them overflowed or a cast
    of a floating-point value to an integer left its range (the sanitizer build stops there)."""
    from conftest import run_host

    case = EDGES_OF_INT[case]
    body = case if isinstance(case, str) else PICTURE.format(
        draw=case[0], check=case[1], png=str(tmp_path / "pb.png"))
    done = run_host(body)
    assert done.returncode == 0, done.stderr[-3000:]


CURVE = """
import numpy as np
form = frmCvForm()
pb = PaintBox(form)
pb.Parent, pb.Left, pb.Top, pb.Width, pb.Height = form, 3, 3, {size}, {size}
x = np.linspace(110, {size}, 20000)
points = [Point(int(a), int(b)) for a, b in zip(x, {size} / 2 + {size} / 3 * np.sin(x / 40))]

def paint(sender):
    sender.Canvas.Pen.Width = {width}
    sender.Canvas.Polyline(points)

pb.OnPaint = paint
form.Show()
T.process_events(10)
"""

SHOWN = """
import resource
form = frmCvForm()
form.Show()
c = {control}(form)
c.Parent = form
{change}
T.process_events(10)
T.screenshot(form, PNG)
kilobytes = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
assert kilobytes < 2**20 or "asan" in os.environ.get("LD_PRELOAD", ""), kilobytes
"""

BOUNDED_WORK = {  # a value nobody can see, and what the host does with it in a few seconds
    "a pen 10**4 pixels wide": CURVE.format(width=10**4, size=800),
    "a pen as wide as int": CURVE.format(width=2**31 - 1, size=800),
    "a combo box as high as int": SHOWN.format(control="ComboBox", change="c.Height = 2**31 - 1"),
    "a button as high as int": SHOWN.format(control="Button", change="c.Height = 2**31 - 1"),
    "a tree indented as far as int": SHOWN.format(control="TreeView", change=(
        "root = c.Items.Add(None, 'Project')\nc.Items.AddChild(root, 'Source Data')\n"
        "root.Expanded, c.Indent = True, 2**31 - 1")),
    "a caption as high as int": SHOWN.format(control="Button", change=(
        "c.Caption, c.ParentFont, c.Font.Height = 'standard format', False, -(2**31 - 1)")),
    "a window as large as int": SHOWN.format(control="Label", change=(
        "form.ClientWidth = form.ClientHeight = 2**31 - 1\n"
        "assert form.ClientWidth <= 8192 and form.ClientHeight <= 8192")),
    "a paint box as high as int, saved": """
pb = PaintBox(frmCvForm())
pb.Height = 2**31 - 1
pb.OnPaint = lambda sender: sender.Canvas.FillRect(Rect(0, 0, sender.Width, sender.Height))
pb.SaveFilePNG(PNG)
from PIL import Image as PILImage
assert pb.Height == 16777215 and PILImage.open(PNG).size == (105, 8192)
""",
    "a grid of as many rows as int": """
grid = StringGrid(frmCvForm())
try:
    grid.RowCount = 2**31 - 1
except ValueError as error:
    assert "RowCount: a StringGrid holds at most 1000000 cells" in str(error), error
assert grid.RowCount == 5
""",
}


@pytest.mark.parametrize("case", BOUNDED_WORK)
def test_values_nobody_can_see_take_bounded_work(case, tmp_path):
    """Each paints, shows or saves in a few seconds, in less than a gigabyte."""
    from conftest import run_host

    body = f"PNG = {str(tmp_path / 'shot.png')!r}\n" + BOUNDED_WORK[case]
    done = run_host(body, timeout=10, memory=3 << 30)
    assert done.returncode == 0, done.stderr[-3000:]
    assert "Painter not active" not in done.stderr and "null image" not in done.stderr, done.stderr
