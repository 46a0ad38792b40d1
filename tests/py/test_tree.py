"""The project tree as the user drives it: adding and clearing files, the check-state rules, the
selection of nodes and the conversion-step buttons."""

import numpy as np
import pytest

from test_views import T, Tool, write_run


@pytest.fixture
def ui(tool):
    return Tool(tool)


@pytest.fixture
def four(tmp_path):
    return [write_run(tmp_path / f"{name}.txt", beta)["path"]
            for name, beta in (("A", 2), ("B", 5), ("C", 10), ("D", 20))]


def file_nodes(ui):
    files = ui.node(0, 0)
    return [files.GetItem(i) for i in range(files.Count)]


def test_files_are_listed_checked_and_drawn(ui, four):
    w = ui.add_files(four[:3])
    assert [n.Text for n in file_nodes(ui)] == ["A.txt", "B.txt", "C.txt"]
    assert all(n.Checked and n.ImageIndex == 100 for n in file_nodes(ui))
    assert w.fileArr == w.fileArr2 == ["A.txt", "B.txt", "C.txt"]
    assert [c.name for c in w.CvCurve1] == w.fileArr
    assert w.getcheckedfile() == w.fileArr
    ui.add_files(four[3:])
    assert w.fileArr == ["A.txt", "B.txt", "C.txt", "D.txt"]
    assert len(w.CvCurve1) == 4 and w.current_method == "TemperatureSignal"
    assert w.Label6.Caption == ""


def test_files_of_one_name_from_other_folders_keep_their_own_paths(ui, tmp_path):
    paths = []
    for beta in (5, 10, 20):
        folder = tmp_path / f"{beta}K"
        folder.mkdir()
        paths.append(write_run(folder / "run.csv", beta)["path"])
    w = ui.add_files(paths)
    assert w.fileArr == ["run.csv", "run (2).csv", "run (3).csv"]
    assert [w.filepathdict[n] for n in w.fileArr] == [str(p) for p in paths]
    ui.add_files(paths[:1])  # the same path again keeps its name
    assert w.fileArr[-1] == "run.csv"


def test_names_freed_by_clear_are_plain_again(ui, tmp_path):
    def folder(name, centre):
        (tmp_path / name).mkdir()
        return [write_run(tmp_path / name / f"run{k}.csv", beta, centre=centre + k)
                for k, beta in enumerate((5, 10, 20))]

    names = ["run0.csv", "run1.csv", "run2.csv"]
    w = ui.add_files([r["path"] for r in folder("first", 420)])
    for _ in range(3):
        ui.clear()
        second = folder(f"second{_}", 460 + 10 * _)
        ui.add_files([r["path"] for r in second])
        assert [n.Text for n in file_nodes(ui)] == w.fileArr == names
        assert [c.name for c in w.CvCurve1] == names
        for curve, run in zip(w.CvCurve1, second):
            assert w.filepathdict[curve.name] == str(run["path"])
            np.testing.assert_allclose(curve.data[1], run["G"])


def test_one_or_two_files_are_listed_and_the_import_refuses_them(ui, four):
    w = ui.add_files(four[:1])
    assert [n.Text for n in file_nodes(ui)] == ["A.txt"]
    assert w.CvCurve1 == []
    assert any("needs at leaast 3 experiments, but only 1 provided" in m for m in T.messages())


def test_cancelled_dialog_and_clear(ui, four):
    w = ui.add_files(four[:3])
    shown = list(w.CvCurve1)
    T.click_node(ui.node(0, 0))  # no answer: the dialog is cancelled
    T.process_events()
    assert w.CvCurve1 == shown and w.fileArr == ["A.txt", "B.txt", "C.txt"]
    ui.clear()
    assert file_nodes(ui) == [] and w.fileArr == w.fileArr2 == w.CvCurve1 == []
    assert "A.txt" in w.filepathdict and w.getcheckedfile() == []


def test_three_files_stay_checked_and_curves_follow_the_boxes(ui, four):
    w = ui.add_files(four)
    ui.uncheck(1)  # B
    assert w.getcheckedfile() == ["A.txt", "C.txt", "D.txt"]
    assert [c.name for c in w.CvCurve1] == ["A.txt", "C.txt", "D.txt"]
    ui.uncheck(2)  # C: only three are checked, so this is refused
    assert "The number of selected files cannot be less than 3" in T.messages()
    assert file_nodes(ui)[2].Checked
    ui.uncheck(1)  # B checked again: its curve returns at its place
    assert [c.name for c in w.CvCurve1] == ["A.txt", "B.txt", "C.txt", "D.txt"]
    ui.uncheck(2)  # C
    assert [c.name for c in w.CvCurve1] == ["A.txt", "B.txt", "D.txt"]
    assert w.fileArr2 == ["A.txt", "B.txt", "D.txt"]


@pytest.mark.parametrize("spoiled", ["added", "loaded"])
def test_boxes_after_an_action_that_the_import_stopped_on(ui, tmp_path, spoiled):
    # Faster heating shifts the step up, as a reaction does, so that the method has a result.
    four = [write_run(tmp_path / f"{name}.txt", beta, centre=420 + 10 * k)["path"]
            for k, (name, beta) in enumerate((("A", 2), ("B", 5), ("C", 10), ("D", 20)))]
    w = ui.add_files(four)
    if spoiled == "added":  # a fifth file that cannot be read stops the raw overview
        bad, box = tmp_path / "E.txt", 4
        bad.write_text("no titles here\n1 2 3\n")
        ui.add_files([bad])
    else:  # a loaded file spoiled on disk stops a method view
        bad, box = four[3], 3
        bad.write_text("no titles here\n1 2 3\n")
        T.click_node(ui.node(1, 4))
        T.process_events()
    assert w.CvCurve1 == [] and T.messages()[-1] == f"read {bad} error"
    T.reset()
    ui.uncheck(box)  # the others are drawn; nothing is looked up by a position that is gone
    assert T.messages() == []
    assert [c.name for c in w.CvCurve1][:3] == ["A.txt", "B.txt", "C.txt"]


@pytest.mark.parametrize("unreadable", ["added", "first"])
def test_a_raw_overview_that_cannot_be_read_leaves_no_method_axes(ui, tmp_path, unreadable):
    runs = [write_run(tmp_path / f"{name}.txt", beta, centre=420 + 10 * k)["path"]
            for k, (name, beta) in enumerate((("A", 5), ("B", 10), ("C", 20)))]
    picture = tmp_path / "chart.png"
    picture.write_bytes(b"\x89PNG\r\n\x1a\n" + bytes(200))
    w = ui.add_files(runs)
    T.click_node(ui.node(1, 4))  # Kissinger-Akahira-Sunose
    T.process_events()
    axis = w.CurveAxis_PB1
    assert w.current_method == "KAS" and axis.Xrange != [250, 550, 5]
    if unreadable == "added":  # the runs are read, the picture stops the overview
        ui.add_files([picture])
    else:  # the first file fails: nothing is read, and the host shows the error
        ui.clear()
        ui.add_files([picture] + runs)
    assert (axis.Xtitle, axis.Ytitle) == ("Temperature(K)", "Mass(%)")
    assert (axis.Xrange, axis.Yrange, axis.XFactor, axis.YFactor) == ([250, 550, 5], [75, 100, 5], 1, 1)
    assert w.CvCurve1 == [] and w.CvSGCurve == []
    assert f"read {picture} error" in T.messages()


@pytest.mark.parametrize("pair", [(1, 1), (3, 3), (0, 2)])
def test_a_data_view_whose_first_file_cannot_be_read_shows_no_curves(ui, tmp_path, pair):
    runs = [write_run(tmp_path / f"{name}.txt", beta)["path"]
            for name, beta in (("A", 5), ("B", 10), ("C", 20))]
    w = ui.add_files(runs)
    ui.choose(0, 1)
    assert len(w.CvCurve1) == 3
    runs[0].write_text("no titles here\n1 2 3\n")
    with pytest.raises(ValueError, match=f"read {runs[0]} error"):  # the host shows it
        ui.choose(*pair)
    assert w.CvCurve1 == [] and w.CvSGCurve == []


def test_export_groups_pass_their_state_to_their_children(ui):
    group = ui.node(2, 2)  # "Conversion Rate"
    T.toggle_check(group)
    T.process_events()
    assert group.Checked and all(group.GetItem(i).Checked for i in range(3))
    T.toggle_check(group.GetItem(0))
    T.process_events()
    assert group.Checked and not group.GetItem(0).Checked
    T.toggle_check(group)
    T.process_events()
    assert not any(group.GetItem(i).Checked for i in range(3))


PANELS = [
    # node path, GroupBox8, GroupBox9, GroupBox6, Button11, Button12, description lines
    ((1, 4), True, False, True, True, True, 5),   # Kissinger-Akahira-Sunose
    ((1, 2), True, False, True, True, False, 4),  # ASTM E1641 (its view hides Button12)
    ((1, 0), True, False, False, None, None, 8),  # ASTM E698
    ((1, 6), True, False, True, False, False, 2),  # Kinetic NOpt
    ((2, 4, 3), True, False, True, True, True, 6),  # Friedman, under the export branch
]


@pytest.mark.parametrize("path, box8, box9, box6, button11, button12, lines", PANELS)
def test_selecting_a_method_sets_panels_view_and_description(ui, path, box8, box9, box6,
                                                             button11, button12, lines):
    w = ui.window
    T.click_node(ui.node(*path))
    T.process_events()
    assert (w.GroupBox8.Visible, w.GroupBox9.Visible, w.GroupBox6.Visible) == (box8, box9, box6)
    if button11 is not None:
        assert (w.Button11.Visible, w.Button12.Visible) == (button11, button12)
    assert len(list(w.Memo1.Lines)) == lines
    assert not w.PaintBox4.Visible


def test_descriptions_are_translated_line_by_line(ui):
    T.set_translation("Kinvera", "Kissinger-Akahira-Sunose description:", "KAS 方法说明:")
    T.click_node(ui.node(1, 4))
    T.process_events()
    lines = list(ui.window.Memo1.Lines)
    assert lines[0] == "KAS 方法说明:" and lines[3] == ""
    assert ui.window.Memo1toKAS == lines


def test_other_nodes_hide_the_result_panels_and_source_data_redraws(ui, four):
    w = ui.add_files(four[:3])
    T.click_node(ui.node(1, 4))
    T.process_events()
    T.click_node(ui.node(2, 0))  # "Signal"
    T.process_events()
    assert not w.GroupBox8.Visible and not w.GroupBox6.Visible and not w.GroupBox9.Visible
    w.current_method = "KAS"
    T.click_node(ui.node(0))  # "Source Data"
    T.process_events()
    assert w.current_method == "TemperatureSignal" and w.Label6.Caption == ""
    assert [c.name for c in w.CvCurve1] == ["A.txt", "B.txt", "C.txt"]


STEPS = [("Button9", 10, [i for i in range(99) if i % 10 == 9]),
         ("Button7", 19, [i for i in range(99) if i % 5 == 4]),
         ("Button5", 100, list(range(99)))]


@pytest.mark.parametrize("button, levels, ticked", STEPS)
def test_step_buttons_set_levels_ticks_and_redraw(ui, samples, button, levels, ticked):
    w = ui.add_files(samples)
    T.click_node(ui.node(1, 5))  # Ozawa-Flynn-Wall
    T.process_events()
    T.click(getattr(w, button))
    T.process_events()
    assert w.fdefault == levels
    assert [i for i in range(99) if w.CheckListBox1.GetChecked(i)] == ticked
    assert len([c for c in w.CvCurve1 if c.name == "range line"]) == levels


def test_paths_with_commas_stay_whole(ui, tmp_path):
    paths = [write_run(tmp_path / f"run,{beta}K.txt", beta)["path"] for beta in (5, 10, 20)]
    w = ui.add_files(paths)
    assert [c.name for c in w.CvCurve1] == ["run,5K.txt", "run,10K.txt", "run,20K.txt"]
    assert T.messages() == []
