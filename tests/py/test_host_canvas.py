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
