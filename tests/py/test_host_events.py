"""Host events: the tree, combo boxes, buttons, errors of handlers, threads, dialogs, start-up."""

import os
import subprocess
import threading
from pathlib import Path

import pytest

import Corvane
from Corvane import *  # noqa: F401,F403

T = Corvane._testing
HOST_DIR = Path(Corvane.__file__).parent


pytestmark = pytest.mark.usefixtures("host_test_mode")


class Window:
    """A shown main window with a checkable tree, a combo box and a button, recording events."""

    def __init__(self):
        self.form = form = frmCvForm()
        form.ClientWidth, form.ClientHeight = 500, 400
        self.events = []
        self.allow = True
        tv = self.tree = TreeView(form)
        tv.Parent, tv.Left, tv.Top, tv.Width, tv.Height = form, 0, 0, 250, 400
        tv.CheckBoxes = True
        self.root = tv.Items.Add(None, "Project")
        self.root.CheckState = "ncsNone"
        self.files = [tv.Items.AddChild(self.root, f"{n}.txt") for n in "abcd"]
        self.root.Expanded = True
        tv.OnClick = lambda s: self.events.append(("click", tv.Selected and tv.Selected.Text))
        tv.OnCheckStateChanging = self.changing
        tv.OnCheckStateChanged = lambda s, node, state: self.events.append(("changed", node.Text, state))
        cb = self.combo = ComboBox(form)
        cb.Parent, cb.Left, cb.Top, cb.Width, cb.Height = form, 260, 10, 150, 25
        cb.Style = "csDropDownList"
        cb.Items.Assign(["one", "two", "three"])
        self.button = Button(form)
        self.button.Parent, self.button.Left, self.button.Top = form, 260, 50
        self.button.Caption = "Go"
        form.Show()
        T.process_events(10)

    def changing(self, sender, node, new, old, allow):
        self.events.append(("changing", node.Text, new, old))
        return self.allow


def test_tree_click_is_a_click_on_a_row_or_enter():
    w = Window()
    a = w.files[0]
    T.click_node(a, "text")
    assert w.events == [("click", "a.txt")] and w.tree.Selected == a
    T.click_node(w.root, "expander")
    T.click_node(w.files[1], "check")
    T.mouse_click(w.tree, 100, 390)  # empty space below the nodes
    assert [e for e in w.events if e[0] == "click"] == [("click", "a.txt")]
    T.press_enter(w.files[2])
    assert w.events[-1] == ("click", "c.txt")
    w.tree.Selected = None
    assert w.tree.Selected is None


def test_check_changes_are_asked_for_and_the_answer_is_obeyed():
    w = Window()
    a, b = w.files[0], w.files[1]
    a.Checked = True  # by code: told, not asked
    assert w.events == [("changed", "a.txt", 2)]
    w.allow = False
    T.toggle_check(a)
    assert w.events[-1] == ("changing", "a.txt", 1, 2) and a.Checked  # refused: stays checked
    w.allow = True
    T.toggle_check(a)
    T.toggle_check(b)
    assert w.events[-4:] == [("changing", "a.txt", 1, 2), ("changed", "a.txt", 1),
                             ("changing", "b.txt", 2, 1), ("changed", "b.txt", 2)]
    assert (a.Checked, b.Checked, a.CheckState, b.CheckedState) == (False, True, "ncsUnchecked", 2)
    # detached handlers: the box toggles without events
    w.tree.OnCheckStateChanging = w.tree.OnCheckStateChanged = None
    count = len(w.events)
    T.toggle_check(a)
    assert a.Checked and len(w.events) == count
    T.toggle_check(w.root)  # no check box: nothing happens
    assert w.root.CheckState == "ncsNone"


@pytest.mark.parametrize("answer, taken", [
    (True, True), (False, False), (1, True), (0, False), (None, False),
    ("True", True), ("False", False),  # the host's texts for truth values
], ids=repr)
def test_a_check_change_is_taken_as_its_answer_says(answer, taken):
    w = Window()
    a = w.files[0]
    w.allow = answer
    T.toggle_check(a)
    assert a.Checked == taken and not T.messages()


def test_tree_nodes_and_navigation():
    w = Window()
    top = w.tree.TopItem
    assert top == w.root and top.Text == "Project" and top.Count == 4
    assert [top.GetItem(i).Text for i in range(top.Count)] == ["a.txt", "b.txt", "c.txt", "d.txt"]
    second = w.tree.Items.Add(None, "Second")
    assert top.getNextSibling() == second and second.getNextSibling() is None
    a = top.GetItem(0)
    a.ImageIndex = a.SelectedIndex = 100
    assert (a.ImageIndex, a.SelectedIndex, a.Focused) == (100, 100, False)
    top.DeleteChildren()
    assert top.Count == 0
    with pytest.raises(RuntimeError, match="deleted"):
        a.Text
    with pytest.raises(IndexError):
        top.GetItem(0)
    with pytest.raises(ValueError, match="ncsFoo"):
        second.CheckState = "ncsFoo"


def test_combo_change_only_by_the_user():
    w = Window()
    seen = []
    w.combo.ItemIndex = 1  # set before the handler, as a tool does
    w.combo.OnChange = lambda s: seen.append(s.ItemIndex)
    w.combo.ItemIndex = 2
    assert seen == [] and w.combo.Text == "three"
    T.choose(w.combo, 0)
    assert seen == [0]
    w.combo.OnChange = None
    T.choose(w.combo, 1)
    assert seen == [0]


def test_handler_errors_are_shown_and_the_program_goes_on(capsys):
    w = Window()
    clicks = []

    def fails(sender):
        clicks.append(sender.Caption)
        raise ValueError("needs at least 3 experiments, but only 1 provided")

    w.button.OnClick = fails
    T.click(w.button)
    T.click(w.button)
    assert clicks == ["Go", "Go"]
    assert T.messages() == ["needs at least 3 experiments, but only 1 provided"] * 2
    # The log says what failed in one line; the traceback goes to standard output alone.
    errors = [t for level, t in T.log() if level == "error"]
    assert errors[-2:] == ["ValueError: needs at least 3 experiments, but only 1 provided"] * 2
    printed = capsys.readouterr().out
    assert printed.count("Traceback") == 2 and "in fails" in printed
    # a hidden control cannot be clicked by a user
    w.button.Visible = False
    with pytest.raises(RuntimeError, match="hidden"):
        T.click(w.button)


class UnreadableError(Exception):
    def __str__(self):
        raise RuntimeError("no text")


@pytest.mark.parametrize("error, shown, logged", [
    # a file name read in another encoding keeps its lone surrogate
    (ValueError("Probe_\udce4.txt cannot be read"), "Probe_", "ValueError: Probe_"),
    (UnreadableError(), "UnreadableError", "test_host_events.UnreadableError: <exception str"),
], ids=["surrogate", "str fails"])
def test_a_handler_error_that_has_no_plain_text_is_still_told(error, shown, logged):
    w = Window()

    def fails(sender):
        raise error

    w.button.OnClick = fails
    T.click(w.button)  # the error is reported, never raised out of the click
    assert T.messages()[-1].startswith(shown)
    assert [t for level, t in T.log() if level == "error"][-1].startswith(logged)
    assert "Traceback" not in T.messages()[-1]


def test_log_ok_from_threads_and_uncaught_thread_errors(monkeypatch, capsys):
    monkeypatch.setattr(threading, "excepthook", Corvane._host.excepthook)  # pytest sets its own
    w = Window()
    done = threading.Event()
    earlier = len(T.log())

    def writer():
        for i in range(3):
            w.form.log_ok(f"export {i} success")
        done.set()
        raise OSError("disk full")

    t = threading.Thread(target=writer)
    t.start()
    while t.is_alive():  # the window thread stays free while the worker logs
        T.process_events(5)
    T.process_events(10)
    lines = T.log()[earlier:]
    assert [x for x in lines if x[1].startswith("export")] == [("ok", f"export {i} success") for i in range(3)]
    assert ("error", f"Exception in thread {t.name}: OSError: disk full") in lines
    printed = capsys.readouterr().out
    assert "Traceback" in printed and "in writer" in printed


def test_dialogs_answered_by_the_test_part():
    T.answer("open_files", ["/data/a.txt", "/data/b.csv"])
    T.answer("select_directory", "/out")
    T.answer("save_file", "/out/chart.png")
    assert app.ui_show_open_files_dialog("Chose a folder", "", "*.txt;*.csv;*.xlsx;*.xls") == ["/data/a.txt", "/data/b.csv"]
    assert app.ui_show_select_directory_dialog() == "/out"
    assert app.ui_show_save_file_dialog("save image", "", "*.png", "KAS_1.png") == "/out/chart.png"
    # unanswered dialogs are cancelled in test mode: falsy, never blocking
    assert not app.ui_show_open_files_dialog("t", "", "*.txt")
    assert not app.ui_show_select_directory_dialog()
    assert not app.ui_show_save_file_dialog("t", "", "*.png", "x.png")
    kinds = [k for k, args in T.requests()]
    assert kinds == ["open_files", "select_directory", "save_file"] * 2
    assert T.requests()[2][1] == ("save image", "", "*.png", "KAS_1.png")
    ShowMessage("checked file less than 3")
    assert T.messages() == ["checked file less than 3"]


def test_app_services_toolbar_and_task_marker(tmp_path):
    w = Window()
    Corvane._host.set_toolbox_path(str(tmp_path))
    assert app.get_current_toolbox_path("Kinvera") == str(tmp_path)
    assert app.directory_exists(str(tmp_path)) and not app.directory_exists(str(tmp_path / "no"))
    assert app.get_system_imagelist_16px() is app.get_system_imagelist_16px()
    clicked = []
    b = w.form.RegisterToolbarButton("Open the format selection interface", 118, True)
    b.OnClick = lambda sender: clicked.append(sender)
    T.click(b)
    assert clicked == [b] and T.toolbar(w.form) == [("Open the format selection interface", True)]
    assert w.form.TranslateString("Kinvera", "Download") == "Download"
    T.set_translation("Kinvera", "Download", "Herunterladen")
    assert w.form.TranslateString("Kinvera", "Download") == "Herunterladen"
    app.enter_main_thread_task("start export Data")
    app.enter_main_thread_task("export E698")
    app.leave_main_thread_task()
    assert T.tasks() == ["start export Data", "export E698"]


def test_a_dialog_closes_itself_from_its_own_button():
    w = Window()

    def init(self, parent):
        self.Caption, self.FormStyle, self.Visible = "DataFormat", "fsStayOnTop", True
        self.Button1 = Button(self)
        self.Button1.Parent, self.Button1.Caption = self, "Fixed format"

        def onbtn1(sender):
            parent.flag = 2
            parent.log_ok("Current file input format: fixed format")
            self.Close()

        self.Button1.OnClick = onbtn1

    DataFormat = type(Form)("DataFormat", (Form,), {"__init__": init})
    DataFormat(w.form).Show()  # no reference kept: the host keeps it alive while it is open
    T.process_events(10)
    dialog = next(x for x in T.windows() if x.Caption == "DataFormat")
    T.click(dialog.Button1)
    T.process_events(10)
    assert w.form.flag == 2 and dialog not in T.windows() and w.form in T.windows()
    assert T.log()[-1] == ("ok", "Current file input format: fixed format")


TOOL = '''
import threading, time, pathlib
from Corvane import *

def run_app():
    class Tool(frmCvForm):
        def __init__(self):
            self.Caption = "tool"
    w = Tool()
    w.Show()
    out = pathlib.Path(app.get_current_toolbox_path("Tool")) / "report.txt"
    def report():
        time.sleep(0.3)
        out.write_text("written")
        w.log_ok("export success")
    threading.Thread(target=report).start()
    threading.Thread(target=lambda: 1 / 0, name="failing").start()
    w.Close()
'''


def test_run_tool_in_process(tmp_path, monkeypatch):
    monkeypatch.setattr(threading, "excepthook", Corvane._host.excepthook)
    (tmp_path / "ToolA.py").write_text(TOOL)
    module = Corvane._host.run_tool(str(tmp_path), "ToolA")
    assert module.__name__ == "ToolA"
    Corvane._host.wait_for_threads()
    assert (tmp_path / "report.txt").read_text() == "written"
    assert ("ok", "export success") in T.log()
    assert any(level == "error" and "in thread failing" in t for level, t in T.log())


def test_launcher_waits_for_workers_and_exits_cleanly(tmp_path):
    (tmp_path / "ToolB.py").write_text(TOOL)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    run = subprocess.run([str(HOST_DIR / "corvane"), "--toolbox", str(tmp_path), "--module", "ToolB"],
                         env=env, capture_output=True, text=True, timeout=60)
    assert run.returncode == 0, run.stderr
    assert (tmp_path / "report.txt").read_text() == "written"
    assert "[ok] export success" in run.stderr
    assert "[error] Exception in thread failing: ZeroDivisionError: division by zero\n" in run.stderr
    assert "Traceback" not in run.stderr and "Traceback" in run.stdout
