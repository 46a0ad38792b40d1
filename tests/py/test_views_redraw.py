"""A file's box changed while a view other than the raw overview is shown redraws that view for
the checked files."""

import pytest

from test_views import T, Tool, write_run
from test_views_methods import rows, select


@pytest.fixture
def ui(tool):
    return Tool(tool)


@pytest.fixture
def four(tmp_path):
    return [write_run(tmp_path / f"c{b:02d}.txt", b, centre=440 + 5 * b)["path"] for b in (2, 5, 10, 20)]


@pytest.mark.parametrize("pair", [(1, 1), (2, 2), (3, 3)])
def test_data_views_follow_a_check_change(ui, four, pair):
    w = ui.add_files(four)
    ui.choose(*pair)
    code = w.current_method
    ui.uncheck(1)
    names = [p.name for k, p in enumerate(four) if k != 1]
    per_file = 2 if pair == (3, 3) else 1
    assert w.current_method == code
    assert [c.name for c in w.CvCurve1][: len(names)] == names
    assert len(w.CvCurve1) == per_file * 3
    assert [c.color for c in w.CvCurve1[:3]] == list(w.curve_color_list[:3])
    ui.uncheck(1)  # checked again
    assert [c.name for c in w.CvCurve1][:4] == [p.name for p in four]


def test_derivative_and_method_views_follow_a_check_change(ui, four):
    w = ui.add_files(four)
    ui.choose(1, 0)
    ui.derive()
    ui.uncheck(0)
    assert w.current_method == "Derivation" and len(w.CvCurve1) == 3
    assert all(type(v) is int for v in w.CvCurve1[0].data[1][:5]) and w.CurveAxis_PB1.YFactor == 0.001
    select(ui, "Kissinger-Akahira-Sunose")
    assert len(w.CvCurve1) == 3 + 19
    ui.uncheck(0)  # checked again: four files
    assert w.current_method == "KAS" and len(w.CvCurve1) == 4 + 19
    assert rows(w)[0].startswith("average(E)")



def shown_and_fresh(box, tmp_path):
    """The picture that a paint box shows, and the one that its records paint now."""
    shown, fresh = tmp_path / "shown.png", tmp_path / "fresh.png"
    T.screenshot(box, str(shown))
    box.Refresh()
    T.screenshot(box, str(fresh))
    return shown.read_bytes(), fresh.read_bytes()


def test_secondary_axis_shows_the_scale_of_the_runs_on_show(ui, tmp_path):
    w = ui.window
    wide = [write_run(tmp_path / f"w{b:02d}.txt", b, width=15)["path"] for b in (5, 10, 20)]
    narrow = [write_run(tmp_path / f"n{b:02d}.txt", b, width=6 + b / 5)["path"] for b in (2, 5, 10, 20)]
    ui.add_files(wide)
    ui.choose(3, 3)
    before = list(w.CurveAxis_PB1_2.Yrange)
    ui.clear()  # hides the secondary axis
    ui.add_files(narrow)
    ui.choose(3, 3)
    assert w.PaintBox4.Visible and w.CurveAxis_PB1_2.Yrange != before
    shown, fresh = shown_and_fresh(w.PaintBox4, tmp_path)
    assert shown == fresh

    before = list(w.CurveAxis_PB1_2.Yrange)
    ui.uncheck(0)  # the narrowest step: the fastest rate leaves the view
    assert w.CurveAxis_PB1_2.Yrange != before
    shown, fresh = shown_and_fresh(w.PaintBox4, tmp_path)
    assert shown == fresh
