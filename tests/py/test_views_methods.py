"""The method views in the real window: points, fitted lines, axes and the result grid, checked
against the positional records of the analyses' own window methods, and what a view shows when it
has no result.

The sample runs are a first-order decomposition with E = 170 kJ/mol and log10 A = 11.5 per
minute, so the isoconversional means must come out near those values.
"""

import math

import numpy as np
import pytest

from test_views import T, Tool, write_run

VIEWS = [  # tree node, current_method, Label6, curve count for 3 files and 19 levels
    ("ASTM E698", "ASTM E698", "ASTM E698", 4),
    ("ASTM E1641", "ASTM E1641", "ASTM E1641", 4),
    ("ASTM E2890", "ASTM E2890", "ASTM E2890", 5),
    ("Kissinger-Akahira-Sunose", "KAS", "Kissinger-Akahira-Sunose", 22),
    ("Ozawa-Flynn-Wall", "OFW", "Ozawa-Flynn-Wall", 22),
    ("Friedman", "Friedman", "Friedman", 22),
    ("Kinetic NOpt", "Kinetic_NOPt", "Kinetic NOpt", 0),
]


@pytest.fixture
def ui(tool):
    return Tool(tool)


def method_node(ui, text):
    group = ui.node(1)
    return next(group.GetItem(i) for i in range(group.Count) if group.GetItem(i).Text == text)


def select(ui, text):
    T.click_node(method_node(ui, text))
    T.process_events()


def rows(w):
    return [w.StringGrid2.GetCell(0, r) for r in range(1, 5)]


def two(value):
    return str(round(float(value), 2))


def imported(w):
    paths = ",".join(w.filepathdict[n] for n in w.getcheckedfile())
    return w.ImportTGData(paths)


def scaled(values):
    return [int(v * 100000) for v in values]


@pytest.mark.parametrize("node,code,caption,count", VIEWS)
def test_method_view_layout(ui, samples, node, code, caption, count):
    w = ui.add_files(samples)
    names = [n for n in w.getcheckedfile()]
    select(ui, node)
    assert (w.current_method, w.Label6.Caption) == (code, caption)
    curves = list(w.CvCurve1)
    assert len(curves) == count
    if count:
        assert all(a is b for a, b in zip(curves, w.CvSGCurve)) and len(w.CvSGCurve) == count
        assert [c.name for c in curves[:3]] == names
        assert all(c.name == "range line" for c in curves[3:])
        assert [c.type for c in curves] == [3] * 3 + [0] * (count - 3)
        assert [c.color for c in curves[:3]] == list(w.curve_color_list[:3])
        assert all(c.width == 2 and c.data[2] == 0 for c in curves)
        ax = w.CurveAxis_PB1
        assert (ax.Xtitle, ax.XFactor, ax.YFactor) == ("1000/T", 0.01, 0.00001)


def test_astm_views_against_their_records(ui, samples):
    w = ui.add_files(samples)
    tg, n = imported(w)
    select(ui, "ASTM E698")
    r = w.ASTME698(tg, n)
    c = list(w.CvCurve1)
    assert [cv.data[0] for cv in c[:3]] == [[v] for v in scaled(r[1])]
    assert [cv.data[1] for cv in c[:3]] == [[v] for v in scaled(r[2])]
    assert c[3].data[:2] == [scaled(r[3]), scaled(r[4])] and c[3].color == w.curve_color_list[5]
    xa, xb = round(float(r[3][0]), 5), round(float(r[3][1]), 5)
    ax = w.CurveAxis_PB1
    assert ax.Xrange == pytest.approx([min(xa, xb) * 100000 - 2, max(xa, xb) * 100000, 5])
    top = max(round(float(r[4][0]), 5), round(float(r[4][1]), 5)) * 100000 + 100000
    assert ax.Yrange == pytest.approx([0, top, 5]) and ax.Yrange[0] == 0
    assert rows(w) == ["E    " + two(r[0] / 1000) + " kJ/mol", "R²    " + two(r[5]), "", ""]

    select(ui, "ASTM E1641")
    r = w.ASTME1641(tg, n)
    assert not w.Button12.Visible
    c = list(w.CvCurve1)
    assert [cv.data[0][0] for cv in c[:3]] == scaled(r[3])
    assert c[3].data[:2] == [scaled(r[5]), scaled(r[6])]
    assert w.CurveAxis_PB1.Xrange == pytest.approx(
        [min(r[5]) * 100000 - 2, max(r[5]) * 100000, 5])
    assert rows(w) == ["E      " + two(r[0] / 1000) + " kJ/mol", "A      " + two(r[1]),
                       "R²     " + two(r[2]), ""]

    select(ui, "ASTM E2890")
    r = w.ASTME2890(tg, n)
    c = list(w.CvCurve1)
    kx, ky, hx, hy = scaled(r[0][0]), scaled(r[0][1]), scaled(r[1][0]), scaled(r[1][1])
    assert [cv.data[:2] for cv in c[:3]] == [[[kx[i], hx[i]], [ky[i], hy[i]]] for i in range(3)]
    assert c[3].data[:2] == [scaled(r[1][2]), scaled(r[1][3])] and c[3].color == w.curve_color_list[7]
    assert c[4].data[:2] == [scaled(r[0][2]), scaled(r[0][3])] and c[4].color == w.curve_color_list[5]
    assert w.CurveAxis_PB1.Yrange == pytest.approx(
        [r[0][3][0] * 100000 - 300000, r[1][3][1] * 100000 + 300000, 5])
    assert rows(w) == ["E     " + two(r[2] / 1000) + " kJ/mol", "A     " + two(r[3]),
                       "R1²     " + r[4], "R2²     " + r[5]]


@pytest.mark.parametrize("node,method,margin", [("Kissinger-Akahira-Sunose", "KAS", 1),
                                                ("Ozawa-Flynn-Wall", "OFW", 1),
                                                ("Friedman", "Friedman", 2)])
def test_isoconversional_views_against_their_records(ui, samples, node, method, margin):
    w = ui.add_files(samples)
    tg, n = imported(w)
    w.fdefault = 10
    select(ui, node)
    r = getattr(w, method)(tg, n, 10)
    if method == "Friedman":
        x, y, lx, ly, E, logA, r2 = r[0], r[1], r[2], r[3], r[5], r[7], r[9]
    else:
        x, y, lx, ly, E, logA, r2 = r[5], r[6], r[7], r[8], r[0], r[1], r[4]
    c = list(w.CvCurve1)
    assert len(c) == 3 + 10
    for i in range(3):
        np.testing.assert_allclose(c[i].data[0], [x[j][i] * 100000 for j in range(10)])
        np.testing.assert_allclose(c[i].data[1], [y[j][i] * 100000 for j in range(10)])
    for j in range(10):
        np.testing.assert_allclose(c[3 + j].data[:2], np.array([lx[j], ly[j]]) * 100000)
        assert c[3 + j].color == w.curve_color_list2[j]
    allx, ally = np.concatenate(x), np.concatenate(y)
    ax = w.CurveAxis_PB1
    assert ax.Xrange == pytest.approx(
        [allx.min() * 100000 - margin, allx.max() * 100000 + margin, 5])
    assert ax.Yrange == pytest.approx([(ally.min() - 1) * 100000, (ally.max() + 1) * 100000, 5])
    assert rows(w) == [
        "average(E)      " + two(np.mean(E) / 1000) + " kJ/mol",
        "average(lnA)    " + two(np.mean(logA)),
        "R²    " + ",  ".join(two(v) for v in r2[:4]) + "...",
        "",
    ]
    assert np.mean(E) / 1000 == pytest.approx(170, rel=0.02)
    if method != "OFW":  # Doyle's approximation leaves OFW's A a little high
        per_hour = math.log10(60) if method == "Friedman" else 0
        assert np.mean(logA) == pytest.approx(11.5 + per_hour, abs=0.15)


def test_numerical_fit_view(ui, samples):
    w = ui.add_files(samples)
    tg, n = imported(w)
    select(ui, "ASTM E2890")
    sets = list(w.CvSGCurve)
    select(ui, "Kinetic NOpt")
    E, logA = w.NumericalOptimization(TGData=tg, n_eachfile=n, NIsoalpha=19)
    valid = np.isfinite(E) & np.isfinite(logA)
    assert list(w.CvCurve1) == [] and list(w.CvSGCurve) == sets
    assert not w.Button11.Visible and not w.Button12.Visible
    expected = ["E      " + two(np.mean(E[valid])) + " kJ/mol", "A      " + two(np.mean(logA[valid])),
                ""]
    assert rows(w)[:3] == expected
    assert rows(w)[3] == ("" if valid.all() else f"{valid.sum()} of 100 steps valid")


def test_invalid_levels_are_counted_in_row_4(ui, tmp_path):
    # The faster runs react in a narrower step: above about 70 % conversion they reach a level at a
    # lower temperature than the slower runs, and those levels give no positive E.
    runs = [write_run(tmp_path / f"n{b}.txt", b, centre=c, width=s)
            for b, c, s in [(5, 450, 30), (10, 460, 15), (20, 470, 5)]]
    w = ui.add_files([r["path"] for r in runs])
    tg, n = imported(w)
    select(ui, "Kissinger-Akahira-Sunose")
    r = w.KAS(tg, n, 19)
    valid = np.isfinite(r[0]) & np.isfinite(r[1])
    assert 0 < valid.sum() < 19
    assert rows(w)[3] == f"{valid.sum()} of 19 levels valid"


def test_slow_heating_lowers_the_y_axis(ui, tmp_path):
    runs = [write_run(tmp_path / f"s{b}.txt", b, centre=c) for b, c in [(0.5, 440), (1, 450), (2, 460)]]
    w = ui.add_files([r["path"] for r in runs])
    for node in ("ASTM E698", "ASTM E1641"):
        select(ui, node)
        ys = [cv.data[1][0] for cv in list(w.CvCurve1)[:3]] + list(w.CvCurve1)[3].data[1]
        low, high = w.CurveAxis_PB1.Yrange[:2]
        assert min(ys) < 0 and low <= min(ys) - 90000 and high > max(ys)


def test_view_without_result_leaves_chart_and_grid_empty(ui, samples, tmp_path):
    w = ui.add_files(samples)
    select(ui, "Kissinger-Akahira-Sunose")
    assert len(w.CvCurve1) == 22 and rows(w)[0].startswith("average(E)")
    ui.clear()
    ui.add_files(samples[:2])  # two files: no method can run
    for node, code, caption, _ in VIEWS:
        w.StringGrid2.SetCell(0, 1, "old result")
        select(ui, node)
        assert (w.current_method, w.Label6.Caption) == (code, caption)
        assert list(w.CvCurve1) == [] and rows(w) == ["", "", "", ""]


def test_import_that_stops_early_gives_no_result(ui, samples, tmp_path):
    broken = write_run(tmp_path / "later.txt", 7)["path"]
    w = ui.add_files(samples + [broken])
    select(ui, "ASTM E698")
    assert len(w.CvCurve1) == 5
    broken.write_text("not a test file any more\n")
    ui.messages_clear()
    select(ui, "Ozawa-Flynn-Wall")
    assert any("later.txt" in m and "error" in m for m in ui.messages())
    assert list(w.CvCurve1) == [] and rows(w) == ["", "", "", ""]
    assert w.Label6.Caption == "Ozawa-Flynn-Wall"
