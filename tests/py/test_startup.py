"""Loading the tool, its main window, the handler wrappers and the chart records."""

import os
import shutil
import subprocess
import sys
import threading

import pytest
from Corvane import _testing

from conftest import BUILD_DIR, TOOL_DIR
from toolkit import node


def test_module_binds_its_globals_and_exports_one_symbol():
    import Kinvera
    import matplotlib
    import openpyxl.drawing.image
    import openpyxl.styles

    assert matplotlib.get_backend().lower() == "agg"
    assert Kinvera.Font is openpyxl.styles.Font
    assert Kinvera.Image2 is openpyxl.drawing.image.Image
    assert Kinvera.Image is __import__("Corvane").Image
    assert Kinvera.imagepath == os.path.join(Kinvera.projectpath, "image")
    assert os.path.isdir(Kinvera.imagepath)
    assert type(Kinvera.rlock) is type(threading.RLock())
    assert Kinvera.make_smoothing_spline.__module__ == "smooth_module"
    assert sys.dont_write_bytecode
    for name in ("np", "os", "copy", "time", "re", "math", "random", "opt", "pd", "plt", "run",
                 "Popen", "linregress", "expi", "CubicSpline", "wraps", "cp", "Thread", "RLock"):
        assert hasattr(Kinvera, name), name
    exported = subprocess.run(["nm", "-D", "--defined-only", Kinvera.__file__],
                              capture_output=True, text=True, check=True).stdout.split()
    assert [s for s in exported if s.startswith("PyInit")] == ["PyInit_Kinvera"]
    assert exported.count("T") == 1


LOAD_IN_FRESH_FOLDER = """
import sys
sys.path[:0] = [{host!r}, {folder!r}]
from Corvane import _host
_host.set_toolbox_path({folder!r})
import Kinvera
print(Kinvera.imagepath)
"""


def test_fresh_tool_folder_gets_its_image_folder(tmp_path):
    folder = tmp_path / "tool folder with blanks"
    shutil.copytree(TOOL_DIR, folder, ignore=shutil.ignore_patterns("image"))
    script = LOAD_IN_FRESH_FOLDER.format(host=str(BUILD_DIR / "host"), folder=str(folder))
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                         env={**os.environ, "QT_QPA_PLATFORM": "offscreen"}, check=True)
    assert out.stdout.strip() == str(folder / "image")
    assert (folder / "image").is_dir()


def test_missing_smoothing_module_fails_the_load(tmp_path):
    folder = tmp_path / "tool"
    folder.mkdir()
    for item in TOOL_DIR.glob("Kinvera*.so"):
        shutil.copy(item, folder)
    script = LOAD_IN_FRESH_FOLDER.format(host=str(BUILD_DIR / "host"), folder=str(folder))
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                         env={**os.environ, "QT_QPA_PLATFORM": "offscreen"}, cwd=folder)
    assert out.returncode != 0 and "smooth_module" in out.stderr
    assert "Traceback" in out.stderr


CONTROLS = {
    "GroupBox": "GroupBox11 GroupBox10 GroupBox1 GroupBox4 GroupBox6 GroupBox9 GroupBox7 GroupBox3 "
                "GroupBox8",
    "TreeView": "TreeView1",
    "Label": "Label1 Label2 Label17 Label8 Label6 Label25 Label15",
    "ComboBox": "ComboBox1 ComboBox2",
    "Button": "Button5 Button7 Button9 Button11 Button12 Button13 Button14 Button16 Button19 "
              "Button20 Button21 Button22 Button23 Button17",
    "CheckListBox": "CheckListBox1",
    "Memo": "Memo1",
    "PaintBox": "PaintBox1 PaintBox4 PaintBox2",
    "StringGrid": "StringGrid2",
}


def test_main_window_has_its_39_controls_and_initial_state(tool):
    import Corvane

    names = [n for group in CONTROLS.values() for n in group.split()]
    assert len(names) == 39
    for cls, group in CONTROLS.items():
        for name in group.split():
            control = getattr(tool, name)
            assert isinstance(control, getattr(Corvane, cls)), name
            assert control.Name == name
    hidden = {"PaintBox4", "GroupBox6", "GroupBox8"}
    for name in names:
        assert getattr(tool, name).Visible == (name not in hidden), name

    assert tool.ExternalTypeName == "Kinvera"
    assert tool.Caption == "Doridizi-Zedazuru-VA"
    assert (tool.ComboBox1.ItemIndex, tool.ComboBox2.ItemIndex) == (0, 0)
    items = list(tool.CheckListBox1.Items)
    assert len(items) == 99 and items[9] == "0.1" and items[0] == "0.01" and items[-1] == "0.99"
    assert tool.current_method == "TemperatureSignal"
    assert (tool.flag, tool.fdefault, tool.SmoothingOption) == (2, 19, 1)
    assert tool.curve_color_list == [0, 3187189, 6646007, 10510769, 11119017, 9662683, 8087790,
                                     6970061, 4734347, 14423100]
    colours = tool.curve_color_list2
    assert len(colours) == 100 and all(colours.count(c) == 5 for c in set(colours))
    assert len(set(colours)) == 20
    lists = [tool.CvSGCurve, tool.CvCurve1, tool.CvCurve2, tool.fileArr, tool.fileArr2,
             tool.E_err, tool.AuxiLine_PB1]
    assert all(l == [] for l in lists) and len({id(l) for l in lists}) == len(lists)
    assert tool.filepathdict == {}
    assert [text for text, has_icon in _testing.toolbar(tool)] == [
        "Download Method Description File", "Open the format selection interface"]
    assert tool.TV1_Ana_MF == ["ASTM E698", "ASTM E2890", "ASTM E1641", "Friedman",
                               "Kissinger-Akahira-Sunose", "Ozawa-Flynn-Wall", "Kinetic NOpt"]
    assert tool.TreeView1.OnClick == tool.onTreeView1Click
    assert tool.TreeView1.OnCheckStateChanging == tool.OnCheckChanging
    assert tool.btnopeninterface.OnClick == tool.onopeninterface


@pytest.mark.parametrize("error, passes_on", [(SystemExit(3), False), (KeyError("x"), True)])
def test_run_app_swallows_only_system_exit(monkeypatch, error, passes_on):
    import Kinvera

    def construct():
        raise error

    monkeypatch.setattr(Kinvera, "Kinvera", construct)
    if passes_on:
        with pytest.raises(type(error)):
            Kinvera.run_app()
    else:
        assert Kinvera.run_app() is None


@pytest.mark.parametrize("default_application", ["missing", "fails", "works"])
def test_startfile_falls_back_on_xdg_open(tool, monkeypatch, default_application):
    opened = []

    def popen(args, **options):
        opened.append(("xdg-open", args, options))

    def startfile(path):
        if default_application == "fails":
            raise OSError("no application for this kind of file")
        opened.append(("default", path))

    monkeypatch.setattr(subprocess, "Popen", popen)
    if default_application == "missing":
        monkeypatch.delattr(os, "startfile", raising=False)
    else:
        monkeypatch.setattr(os, "startfile", startfile, raising=False)
    assert tool.startfile("/tmp/a folder, with blanks") is None
    if default_application == "works":
        assert opened == [("default", "/tmp/a folder, with blanks")]
    else:  # one argument, no shell, not waited for
        assert opened == [("xdg-open", ["xdg-open", "/tmp/a folder, with blanks"], {})]


def test_layout_values_reach_the_host(tool):
    assert (tool.GroupBox1.Left, tool.GroupBox1.Width) == (-5, 1696)
    assert tool.GroupBox8.Left == -12
    assert tool.ComboBox1.Font.Height == 24
    assert tool.PaintBox1.Font.Height == -21 and tool.PaintBox1.Font.Size == 16
    assert list(tool.Button12.StyleElements) == ["seFont"]
    assert list(tool.ComboBox2.Items) == ["Signal", "Conversion", "Conversion Rate",
                                          "Temperate&Dalpha"]
    assert tool.Label25.Caption == "x:      y:"
    assert tool.StringGrid2.ColCount == 1


def test_a_loaded_configuration_keeps_the_hosts_geometry(tool):
    import Kinvera

    _testing.set_configuration_loaded(True)
    try:
        Kinvera.run_app()
        _testing.process_events()
        second = [w for w in _testing.windows() if type(w).__name__ == "Kinvera" and w is not tool]
        assert second and second[-1].Caption != "Doridizi-Zedazuru-VA"
        assert second[-1].flag == 2 and tool.flag == 2 and second[-1].fileArr is not tool.fileArr
    finally:
        _testing.set_configuration_loaded(False)


def test_project_tree_structure(tool):
    root = tool.TreeView1.TopItem
    assert root.Text == "Project" and root.ImageIndex == 79 and root.Expanded
    export = node(tool, "Select Method Export Data")
    assert [export.GetItem(i).Text for i in range(export.Count)] == [
        "Signal", "Conversion", "Conversion Rate", "MassConvtoTemp", "Model-Free"]
    assert [export.GetItem(i).ImageIndex for i in range(5)] == [180, 289, 446, 447, 325]
    signal = node(tool, "Select Method Export Data", "Signal")
    assert [signal.GetItem(i).Text for i in range(3)] == ["Time", "Temperature", "log Time"]
    assert not signal.Expanded and export.Expanded
    assert export.GetItem(3).Count == 0
    analysis = node(tool, "Model-Free Analysis")
    model_free = node(tool, "Select Method Export Data", "Model-Free")
    for group, icon in ((analysis, 60), (model_free, 325)):
        assert [group.GetItem(i).Text for i in range(7)] == tool.TV1_Ana_MF
        assert {group.GetItem(i).ImageIndex for i in range(7)} == {icon}
    assert node(tool, "Source Data", "Add new").ImageIndex == 224
    assert node(tool, "Source Data", "Clear").SelectedIndex == 226
    assert root.CheckState == "ncsNone" and analysis.CheckState == "ncsNone"
    assert signal.CheckState != "ncsNone" and not signal.Checked


def test_format_dialog_sets_the_format_and_closes(tool):
    dialogs = [w for w in _testing.windows() if type(w).__name__ == "DataFormat"]
    assert len(dialogs) == 1
    dialog = dialogs[0]
    assert list(dialog.Memo1.Lines)[-1] == "" and len(list(dialog.Memo1.Lines)) == 5
    assert len(list(dialog.Memo2.Lines)) == 6 and dialog.Memo1.ReadOnly
    _testing.click(dialog.Button2)
    _testing.process_events()
    assert tool.flag == 1
    assert ("ok", "Current file input format: Standard format") in _testing.log()
    assert dialog not in _testing.windows()

    _testing.click(tool.btnopeninterface)
    _testing.process_events()
    again = [w for w in _testing.windows() if type(w).__name__ == "DataFormat"]
    assert len(again) == 1 and again[0] is not dialog
    _testing.click(again[0].Button1)
    _testing.process_events()
    assert tool.flag == 2


def test_format_dialog_downloads_the_samples(tool, samples, tmp_path):
    dialog = next(w for w in _testing.windows() if type(w).__name__ == "DataFormat")
    _testing.click(dialog.Button3)  # cancelled: nothing copied
    (tmp_path / "Caoh2-10.csv").write_text("old")
    _testing.answer("select_directory", str(tmp_path))
    _testing.click(dialog.Button3)
    _testing.process_events()
    names = sorted(p.name for p in tmp_path.iterdir())
    assert names == ["Caoh2-05.txt", "Caoh2-10.csv", "Caoh2-20.xlsx"]
    assert (tmp_path / "Caoh2-10.csv").read_text() != "old"
    assert dialog in _testing.windows()


def test_translations_pass_through_the_host(tool):
    _testing.set_translation("Kinvera", "Fixed format", "固定格式")
    assert tool.GetLang("Fixed format") == "固定格式"
    assert tool.GetLang("no such text") == "no such text"


def test_wrappers_restore_on_every_exit_and_return_nothing(tool):
    import Kinvera

    cls = Kinvera.Kinvera
    calls = []

    def method(self, a, option=None):
        calls.append((a, option, self.PaintBox1.OnMouseMove, self.TreeView1.OnCheckStateChanged))
        if a == "fail":
            raise RuntimeError("boom")
        return 42

    stop_mouse = cls.stopMouseEvent(method)
    assert stop_mouse.__name__ == "method" and stop_mouse.__wrapped__ is method
    bound = stop_mouse.__get__(tool, cls)
    assert bound(1, option=2) is None
    assert calls[-1][:3] == (1, 2, None)
    with pytest.raises(RuntimeError):
        bound("fail")
    assert tool.PaintBox1.OnMouseMove is not None  # attached again after the error

    both = cls.stopMouseEvent(cls.stopOnCheckChanged(method)).__get__(tool, cls)
    with pytest.raises(RuntimeError):
        both("fail")
    assert calls[-1][2] is None and calls[-1][3] is None
    assert tool.TreeView1.OnCheckStateChanged is not None
    assert tool.TreeView1.OnCheckStateChanging is not None

    locked = cls.addrlock(method).__get__(tool, cls)
    with pytest.raises(RuntimeError):
        locked("fail")
    assert Kinvera.rlock.acquire(blocking=False)
    Kinvera.rlock.release()


def test_chart_records():
    import Kinvera

    axis = Kinvera.CvCurveAxis()
    assert (axis.Xrange, axis.Yrange, axis.scale) == ([250, 550, 5], [75, 100, 5], 55)
    assert (axis.Xtitle, axis.Ytitle, axis.XFactor, axis.YFactor) == ("", "", 1, 1)
    assert Kinvera.CvCurveAxis().Xrange is axis.Xrange  # one default list, made once
    assert Kinvera.CvCurveAxis(Yrange=[0, 1, 3]).Xrange == [250, 550, 5]
    second = Kinvera.CvCurveAxis2()
    assert (second.Yrange, second.scale, second.Ytitle) == ([0, 2, 8], 48, "MassDerivate(%/K)")
    a, b = Kinvera.CvCurve(), Kinvera.CvCurve()
    assert a.data is not b.data
    assert (a.color, a.width, a.name, a.type) == (224, 2, "Curve", 0)
    line = Kinvera.CvAuxiLine()
    assert (line.data, line.type) == ([], 0)


def test_toolbar_copies_the_method_document(tool, tmp_path):
    import docx

    _testing.click(tool.btndownmethod)  # cancelled: nothing copied, no message
    assert list(tmp_path.iterdir()) == [] and _testing.messages() == []
    (tmp_path / "方法描述.docx").write_bytes(b"old")
    _testing.answer("select_directory", str(tmp_path))
    _testing.click(tool.btndownmethod)
    _testing.process_events()
    copied = tmp_path / "方法描述.docx"
    assert copied.read_bytes() == (TOOL_DIR / "file" / "方法描述.docx").read_bytes()
    headings = [p.text for p in docx.Document(str(copied)).paragraphs if p.style.name == "Heading 1"]
    assert "Friedman (differential isoconversional)" in headings and len(headings) >= 9


def test_wrapped_methods_keep_their_names():
    import Kinvera

    view = Kinvera.Kinvera.__dict__["draw_KAS"]
    assert (view.__name__, view.__qualname__) == ("draw_KAS", "Kinvera.draw_KAS")
    assert view.__wrapped__.__wrapped__ is not None  # refresh outside the mouse-move guard
    assert [n for n in dir(Kinvera) if "Wrapped" in n and not n.startswith("_")] == []
