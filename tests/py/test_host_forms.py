"""Host forms and controls: subclassing, properties and their values, placement, fonts."""

import pytest

import Corvane
from Corvane import *  # noqa: F401,F403 - the names a tool imports

T = Corvane._testing


pytestmark = pytest.mark.usefixtures("host_test_mode")


def test_public_names_are_exactly_all():
    names = {}
    exec("from Corvane import *", names)
    names.pop("__builtins__")
    assert set(names) == set(Corvane.__all__)
    for needed in ("app", "ShowMessage", "Rect", "Point", "frmCvForm", "Form", "GroupBox",
                   "TreeView", "Label", "ComboBox", "Button", "CheckListBox", "Memo", "PaintBox",
                   "StringGrid", "Image", "clWhite", "clBtnFace", "clWindowText", "clBlack",
                   "clRed", "DEFAULT_CHARSET", "crArrow"):
        assert needed in names
    assert not any(n.startswith("_") for n in names)
    assert (clRed, clWhite, clBlack) == (0x0000FF, 0xFFFFFF, 0)
    p = Point(3, 4)
    assert (p.X, p.Y) == (3, 4)
    r = Rect(1, 2, 3, 4)
    assert (r.Left, r.Top, r.Right, r.Bottom) == (1, 2, 3, 4)


def _init_main(self):
    # as a tool's constructor: no call of the base initialiser, new attributes of any kind
    self.ExternalTypeName = type(self).__name__
    self.Caption = "main"
    self.Button11 = Button(self)
    self.Button11.Parent = self
    self.Button11.Name = "Button11"
    self.flag, self.files, self.paths = 2, [], {}


def _init_dialog(self, parent):
    self.parent = parent
    self.Caption = "dialog"
    self.Label1 = Label(self)
    self.Label1.Parent = self


def _class_statement(base, init):
    class Made(base):  # noqa: D401 - an ordinary class statement
        __init__ = init

    return Made


@pytest.mark.parametrize("make", [
    lambda base, init, name: type(base)(name, (base,), {"__init__": init}),
    lambda base, init, name: _class_statement(base, init),
], ids=["metaclass call", "class statement"])
def test_subclasses_need_no_base_initialiser(make):
    Main = make(frmCvForm, _init_main, "Kinvera")
    Dialog = make(Form, _init_dialog, "DataFormat")
    first, second = Main(), Main()
    first.files.append("a.txt")
    first.flag = 1
    assert (second.files, second.flag) == ([], 2)  # independent windows with their own state
    dialog = Dialog(first)
    assert dialog.parent is first and dialog.Label1.Parent is dialog
    assert first.Button11.Name == "Button11" and first.Caption == "main"
    first.Show(), second.Show(), dialog.Show()
    T.process_events(10)
    assert {id(w) for w in T.windows()} >= {id(first), id(second), id(dialog)}
    first.Close()
    T.process_events(10)
    assert first not in T.windows() and second in T.windows()
    assert not first.Visible and second.Visible
    # the base classes can be built directly too
    assert frmCvForm().ClientWidth > 0 and Form(second).Caption == ""


@pytest.mark.parametrize("make, name, value, error", [
    (lambda f: Button(f), "Foo", 1, AttributeError),
    (lambda f: Button(f), "Align", "alFoo", ValueError),
    (lambda f: Label(f), "Anchors", ["akLeft", "akFoo"], ValueError),
    (lambda f: Label(f), "Alignment", "taFoo", ValueError),
    (lambda f: ComboBox(f), "Style", "csFoo", ValueError),
    (lambda f: Memo(f), "BorderStyle", "bsFoo", ValueError),
    (lambda f: StringGrid(f), "Options", ["goRowSelect", "goFoo"], ValueError),
    (lambda f: StringGrid(f), "ScrollBars", "ssFoo", ValueError),
    (lambda f: GroupBox(f), "BiDiMode", "bdFoo", ValueError),
    (lambda f: GroupBox(f), "ParentBiDiMode", "Maybe", ValueError),
    (lambda f: PaintBox(f), "ShowHint", "maybe", ValueError),
    (lambda f: TreeView(f), "Indent", "19", TypeError),
    (lambda f: Button(f).Font, "Style", ["fsFoo"], ValueError),
    (lambda f: Button(f).Font, "Weight", 700, AttributeError),
    (lambda f: Button(f).Margins, "Middle", 0, AttributeError),
    (lambda f: f, "Position", "poFoo", ValueError),
    (lambda f: f, "FormStyle", "fsFoo", ValueError),
    (lambda f: f, "BorderStyle", "bsFoo", ValueError),
    (lambda f: f, "Color", "notacolour", ValueError),
])
def test_unknown_names_and_values_raise(make, name, value, error):
    form = frmCvForm()
    with pytest.raises(error, match=name):
        setattr(make(form), name, value)


def _font(ctl, height, name, color=clWindowText):
    f = ctl.Font
    f.Charset, f.Color, f.Height, f.Name, f.Style = DEFAULT_CHARSET, color, height, name, []
    ctl.ParentFont = False


# The main window of the tool as it builds itself: every value it hands the host.
MAIN_LAYOUT = [
    ("GroupBox11", GroupBox, None, (0, 0, 1693, 843), {"Align": "alClient", "Color": 15922166, "ParentBackground": False, "ParentColor": False, "ShowFrame": False, "TabOrder": 5, "StyleElements": []}),
    ("GroupBox10", GroupBox, None, (2, 105, 232, 715), {"Anchors": ["akLeft", "akTop", "akBottom"], "Color": 15922166, "ParentBackground": False, "ParentColor": False, "ShowFrame": False, "TabOrder": 4, "StyleElements": ["seFont", "seBorder"]}),
    ("TreeView1", TreeView, "GroupBox10", (2, 16, 228, 697), {"Align": "alLeft", "BorderStyle": "bsNone", "CheckBoxes": True, "Color": 15922166, "Font": (-13, "Segoe UI"), "Indent": 19, "ReadOnly": True, "TabOrder": 0, "StyleElements": ["seFont", "seBorder"]}),
    ("GroupBox1", GroupBox, None, (-5, 49, 1696, 64), {"Anchors": ["akLeft", "akTop", "akRight"], "ParentBackground": False, "ShowFrame": False, "TabOrder": 0}),
    ("Label1", Label, "GroupBox1", (16, 18, 48, 25), {"Caption": "X axis", "Font": (-19, "Segoe UI")}),
    ("Label2", Label, "GroupBox1", (272, 18, 48, 25), {"Caption": "Y axis", "Font": (-19, "Segoe UI")}),
    ("ComboBox1", ComboBox, "GroupBox1", (76, 15, 152, 31), {"Style": "csDropDownList", "Color": clWhite, "Font": (24, "Segoe UI"), "TabOrder": 0, "Items": ["Temperature", "Time", "Log(Time)", "ConvtoTemp", "Alpha"]}),
    ("ComboBox2", ComboBox, "GroupBox1", (332, 15, 152, 31), {"Style": "csDropDownList", "Color": clWhite, "Font": (24, "Segoe UI"), "TabOrder": 1, "Items": ["Signal", "Conversion", "Conversion Rate", "Temperate&Dalpha"]}),
    ("GroupBox4", GroupBox, None, (240, 121, 278, 690), {"Margins": (0, 0, 0, 0), "Anchors": ["akLeft", "akTop", "akBottom"], "Font": (-16, "Segoe UI"), "ParentBackground": False, "TabOrder": 1, "StyleElements": ["seFont", "seClient"]}),
    ("GroupBox6", GroupBox, "GroupBox4", (0, 398, 278, 296), {"BiDiMode": "bdLeftToRight", "Font": (-11, "Segoe UI"), "ParentBiDiMode": "False", "ShowFrame": False, "TabOrder": 0}),
    ("Label17", Label, "GroupBox6", (8, 8, 148, 21), {"Caption": "Isoconversional Lines", "Font": (-16, "Segoe UI")}),
    ("Button5", Button, "GroupBox6", (180, 32, 82, 32), {"Caption": "Δα=0.01", "Font": (-16, "Segoe UI"), "Images": True, "TabOrder": 0, "StyleElements": ["seFont", "seBorder"]}),
    ("Button7", Button, "GroupBox6", (96, 32, 82, 32), {"Caption": "Δα=0.05", "Font": (-16, "Segoe UI"), "Images": True, "TabOrder": 1, "StyleElements": ["seFont", "seBorder"]}),
    ("CheckListBox1", CheckListBox, "GroupBox6", (8, 64, 264, 104), {"ItemHeight": 13, "Items": ["0.01", "0.02"], "TabOrder": 2}),
    ("Button9", Button, "GroupBox6", (12, 32, 82, 32), {"Caption": "Δα=0.1", "Font": (-16, "Segoe UI"), "Images": True, "TabOrder": 3, "StyleElements": ["seFont", "seBorder"]}),
    ("Button11", Button, "GroupBox6", (8, 176, 262, 32), {"Margins": (0, 5, 0, 5), "Caption": "Activation Energy", "Font": (-16, "Segoe UI"), "Images": True, "TabOrder": 4, "StyleElements": ["seFont", "seBorder"]}),
    ("Button12", Button, "GroupBox6", (8, 216, 262, 32), {"Margins": (0, 5, 0, 5), "Caption": "Pre-exponential", "Font": (-16, "Segoe UI"), "Images": True, "TabOrder": 5, "StyleElements": ["seFont"]}),
    ("Button13", Button, "GroupBox6", (8, 256, 262, 32), {"Margins": (0, 5, 0, 5), "Caption": "Conversion Fit", "Font": (-16, "Segoe UI"), "Images": True, "TabOrder": 6, "StyleElements": ["seFont", "seBorder"]}),
    ("Memo1", Memo, "GroupBox4", (10, 12, 260, 340), {"BorderStyle": "bsNone", "Ctl3D": True, "Font": (-16, "Segoe UI", clBlack), "Lines": [""], "ParentCtl3D": False, "TabOrder": 1, "StyleElements": []}),
    ("GroupBox9", GroupBox, "GroupBox4", (0, 416, 278, 104), {"ShowFrame": False, "TabOrder": 2}),
    ("Label8", Label, "GroupBox9", (12, 8, 77, 21), {"Caption": "Smoothing", "Font": (-16, "Segoe UI")}),
] + [
    (name, Button, "GroupBox9", (left, 35, 40, 32), {"Caption": str(i + 1), "Images": True, "TabOrder": i, "StyleElements": ["seFont", "seBorder"]})
    for i, (name, left) in enumerate(zip(["Button14", "Button16", "Button19", "Button20", "Button21", "Button22"], [8, 53, 98, 143, 188, 233]))
] + [
    ("Button23", Button, "GroupBox9", (8, 72, 264, 32), {"Caption": "Derivation", "Font": (-16, "Segoe UI"), "Images": True, "TabOrder": 6, "StyleElements": ["seFont", "seBorder"]}),
    ("GroupBox7", GroupBox, None, (522, 121, 939, 690), {"Anchors": ["akLeft", "akTop", "akRight", "akBottom"], "ParentBackground": False, "TabOrder": 2}),
    ("PaintBox1", PaintBox, "GroupBox7", (3, 80, 797, 598), {"ParentCustomHint": "False", "Anchors": ["akLeft", "akTop", "akRight", "akBottom"], "Color": clWhite, "Font": (-21, "Segoe UI"), "ParentColor": False, "ParentShowHint": "False", "ShowHint": "False"}),
    ("PaintBox4", PaintBox, "GroupBox7", (800, 80, 133, 598), {"ParentCustomHint": "False", "Anchors": ["akLeft", "akTop", "akRight", "akBottom"], "Font": (-21, "Segoe UI"), "ParentShowHint": "False", "ShowHint": "False"}),
    ("Label6", Label, "GroupBox7", (405, 15, 5, 28), {"Anchors": ["akLeft"], "Font": (-20, "Segoe UI")}),
    ("Label25", Label, "GroupBox7", (2, 16, 935, 28), {"Align": "alTop", "Alignment": "taRightJustify", "Caption": "x:      y:", "Font": (-20, "Segoe UI")}),
    ("GroupBox3", GroupBox, None, (1464, 121, 225, 690), {"Anchors": ["akTop", "akRight", "akBottom"], "Color": clWhite, "Font": (-16, "Segoe UI"), "ParentBackground": False, "ParentColor": False, "TabOrder": 3}),
    ("Label15", Label, "GroupBox3", (10, 8, 51, 21), {"Caption": "Legend"}),
    ("PaintBox2", PaintBox, "GroupBox3", (8, 35, 210, 432), {}),
    ("Button17", Button, "GroupBox3", (8, 647, 210, 32), {"Anchors": ["akRight"], "Caption": "Export Data", "Font": (-16, "Segoe UI"), "Images": True, "TabOrder": 0, "StyleElements": ["seFont", "seBorder"]}),
    ("GroupBox8", GroupBox, "GroupBox3", (-12, 489, 239, 160), {"Anchors": ["akRight"], "ShowFrame": False, "TabOrder": 1}),
    ("StringGrid2", StringGrid, "GroupBox8", (16, 7, 216, 144), {"Anchors": [], "BorderStyle": "bsNone", "ColCount": 1, "DefaultColWidth": 236, "FixedCols": 0, "Font": (-16, "Segoe UI"), "Options": ["goFixedHorzLine", "goHorzLine", "goRangeSelect", "goRowSelect", "goFixedRowDefAlign"], "ScrollBars": "ssVertical", "TabOrder": 0}),
]


def build_main_window(self):
    """The tool's constructor: default geometry, window properties, then the controls."""
    self.ExternalTypeName = type(self).__name__
    if not self.IsConfigurationLoaded:
        self.Left, self.Top, self.Caption = 43, 141, "Doridizi-Zedazuru-VA"
        self.ClientHeight, self.ClientWidth = 843, 1693
    self.Color, self.DoubleBuffered = clWhite, True
    _font(self, -12, "Tahoma")
    self.KeyPreview, self.Position, self.Visible = True, "poDesigned", True
    self.StyleName, self.TextHeight = "Sky", 14
    for name, cls, parent, (left, top, width, height), props in MAIN_LAYOUT:
        ctl = cls(self)
        setattr(self, name, ctl)
        ctl.Name, ctl.Parent = name, getattr(self, parent) if parent else self
        ctl.Left, ctl.Top, ctl.Width, ctl.Height, ctl.Cursor = left, top, width, height, crArrow
        for key, value in props.items():
            if key == "Font":
                _font(ctl, *value)
            elif key == "Margins":
                m = ctl.Margins
                m.Left, m.Top, m.Right, m.Bottom = value
            elif key == "Images":
                ctl.Images = app.get_system_imagelist_16px()
            elif key in ("Items", "Lines"):
                getattr(ctl, key).Assign(value)
            else:
                setattr(ctl, key, value)
    self.EndUIAutoCreation()


Main = type(frmCvForm)("Kinvera", (frmCvForm,), {"__init__": build_main_window})


def test_main_window_takes_every_value_of_its_layout():
    w = Main()
    assert w.Caption == "Doridizi-Zedazuru-VA" and (w.ClientWidth, w.ClientHeight) == (1693, 843)
    assert w.GroupBox6.ParentBiDiMode == "False" and w.PaintBox1.ShowHint == "False"
    assert w.Label25.Caption == "x:      y:" and w.Label25.Alignment == "taRightJustify"
    assert w.ComboBox2.Items[3] == "Temperate&Dalpha" and w.ComboBox2.ItemIndex == -1
    assert list(w.Memo1.Lines) == [""] and w.Memo1.Lines.Count == 1
    assert w.StringGrid2.Options[-1] == "goFixedRowDefAlign" and w.Button12.StyleElements == ["seFont"]
    assert (w.Button12.Margins.Top, w.GroupBox4.Margins.Left) == (5, 0)
    assert w.Font.Name == "Tahoma" and w.Font.Size == 9
    # what the constructor does after the block
    w.CheckListBox1.Items.Assign([str(round(i * 0.01, 2)) for i in range(1, 100)])
    w.ComboBox1.ItemIndex, w.ComboBox2.ItemIndex = 0, 0
    w.StringGrid2.SetCell(0, 0, "Kinetic Parameters")
    w.TreeView1.RowSelect = True
    w.PaintBox4.Visible = w.GroupBox6.Visible = w.GroupBox8.Visible = False
    assert w.CheckListBox1.Items.Count == 99 and w.CheckListBox1.Items[9] == "0.1"
    assert w.ComboBox1.Text == "Temperature" and w.StringGrid2.GetCell(0, 0) == "Kinetic Parameters"
    assert not w.GroupBox6.Visible and w.GroupBox9.Visible
    w.Show()
    T.process_events(20)
    for name in ("Label1", "Label17", "Button5", "Button11", "Button23", "Button17", "ComboBox1",
                 "ComboBox2", "Label8", "Label15"):
        assert not T.clipped(getattr(w, name)), name
    for i in range(4):  # the chosen item is shown whole, the longest too
        w.ComboBox2.ItemIndex = i
        assert not T.clipped(w.ComboBox2), w.ComboBox2.Text


def test_loaded_configuration_keeps_the_stored_geometry():
    T.set_configuration_loaded(True)
    w = Main()
    assert w.IsConfigurationLoaded and w.Caption != "Doridizi-Zedazuru-VA"


def test_align_and_anchors_hold_on_resize():
    w = Main()
    w.Visible = False  # a shown window would also be fitted to the screen
    T.resize(w, 1293, 643)  # 400 narrower, 200 lower
    expect = {  # Left, Top, Width, Height after the resize
        "GroupBox11": (0, 0, 1293, 643),         # alClient
        "GroupBox1": (-5, 49, 1296, 64),         # left, top, right: wider
        "GroupBox10": (2, 105, 232, 515),        # left, top, bottom: taller
        "TreeView1": (2, 16, 228, 497),          # alLeft in GroupBox10's client area
        "GroupBox7": (522, 121, 539, 490),       # all four sides
        "PaintBox1": (3, 80, 397, 398),          # all four, inside GroupBox7
        "Label25": (2, 16, 535, 28),             # alTop: the client width of GroupBox7
        "GroupBox3": (1064, 121, 225, 490),      # right, top, bottom: moves left
    }
    got = {n: (getattr(w, n).Left, getattr(w, n).Top, getattr(w, n).Width, getattr(w, n).Height)
           for n in expect}
    assert got == expect
    # anchored to neither side: the centre keeps its relative place (Button17 is akRight only)
    b = w.Button17
    assert b.Left == 8 and b.Top == round((647 + 16) * 490 / 690) - 16
    T.resize(w, 1693, 843)
    assert (w.PaintBox1.Width, w.PaintBox1.Height, w.GroupBox3.Left) == (797, 598, 1464)


def test_windows_are_brought_onto_the_screen():
    sx, sy, sw, sh = T.screen_size()
    dialog = Form(None)
    dialog.Left, dialog.Top, dialog.ClientWidth, dialog.ClientHeight = 800, 1000, 630, 285
    dialog.BorderStyle, dialog.FormStyle, dialog.Visible = "bsSingle", "fsStayOnTop", True
    big = Main()
    big.Show()
    T.process_events(20)
    for w in (dialog, big):
        x, y, fw, fh = T.frame(w)
        assert sx <= x and x + fw <= sx + sw and sy <= y and y + fh <= sy + sh, (x, y, fw, fh)
    assert (dialog.ClientWidth, dialog.ClientHeight) == (630, 285)  # it fits: only moved


@pytest.mark.parametrize("set_height, set_size, height, size", [
    (-21, None, -21, 16),
    (-12, None, -12, 9),
    (-16, None, -16, 12),
    (24, None, 24, -18),
    (None, 16, -21, 16),
    (None, 7, -9, 7),
])
def test_font_height_and_size_at_96_dpi(set_height, set_size, height, size):
    f = Label(frmCvForm()).Font
    if set_height is not None:
        f.Height = set_height
    else:
        f.Size = set_size
    assert (f.Height, f.Size) == (height, size)


def test_wide_faces_are_substituted_and_captions_fit():
    form = Form(None)
    family = None
    for caption, width in (("standard format", 152), ("Fixed format", 152)):
        b = Button(form)
        b.Parent, b.Left, b.Top, b.Width, b.Height = form, 8, 8, width, 48
        b.Caption = caption
        _font(b, -20, "Segoe UI", clRed)
        assert not T.clipped(b), caption
        family = T.font(b)[0]
    assert family not in ("Segoe UI", "DejaVu Sans")
    label = Label(form)
    label.Parent, label.Width = form, 280
    label.Caption = "Choose one format as the input data format"
    _font(label, -20, "Segoe UI")
    assert not T.clipped(label) and label.Width > 280  # labels size themselves to their text


def _init_picture(self, parent):
    self.ExternalTypeName = type(self).__name__
    self.Left, self.Top, self.Caption, self.BorderStyle = 194, 50, "picture", "bsSingle"
    self.ClientHeight, self.ClientWidth, self.Color, self.DoubleBuffered = 480, 592, clBtnFace, True
    _font(self, -12, "Segoe UI")
    self.KeyPreview, self.Position, self.Visible = True, "poDesigned", True
    self.TextHeight, self.FormStyle = 15, "fsStayOnTop"
    self.GroupBox1 = g = GroupBox(self)
    g.Name, g.Parent, g.Left, g.Top, g.Width, g.Height, g.Cursor = "", self, 0, 0, 592, 480, crArrow
    g.Color, g.ParentBackground, g.ParentColor, g.ShowFrame, g.TabOrder = clWhite, False, False, False, 0
    self.Image1 = i = Image(self)
    i.Name, i.Parent, i.Left, i.Top, i.Width, i.Height, i.Cursor = "img", g, 0, 0, 590, 480, crArrow


def test_picture_window_shows_a_png(tmp_path):
    from PIL import Image as PILImage

    png = tmp_path / "KAS_E.png"
    PILImage.new("RGB", (640, 480), (200, 30, 30)).save(png)
    Pictest = type(Form)("Pictest", (Form,), {"__init__": _init_picture})
    main = frmCvForm()
    p = Pictest(main)
    p.Caption = "Activation Energy(KAS)   a:19"
    p.Image1.Picture.LoadFromFile(str(png))
    p.ClientHeight = 430
    p.Show()
    T.process_events(20)
    assert (p.Image1.Picture.Width, p.Image1.Picture.Height) == (640, 480)
    assert (p.ClientWidth, p.ClientHeight, p.GroupBox1.Height) == (592, 430, 480)
    shot = tmp_path / "shot.png"
    T.screenshot(p, str(shot))
    assert PILImage.open(shot).convert("RGB").getpixel((100, 100)) == (200, 30, 30)
    with pytest.raises(ValueError, match="missing.png"):
        p.Image1.Picture.LoadFromFile(str(tmp_path / "missing.png"))


def test_a_closed_window_is_freed_with_all_it_holds(tmp_path):
    import gc
    import weakref

    from PIL import Image as PILImage

    png = tmp_path / "picture.png"
    PILImage.new("RGB", (640, 480), (200, 30, 30)).save(png)
    Pictest = type(Form)("Pictest", (Form,), {"__init__": _init_picture})
    main = frmCvForm()

    def open_window():
        p = Pictest(main)
        p.Font.Height = -12
        p.Image1.Picture.LoadFromFile(str(png))
        p.Box = PaintBox(p)
        p.Box.Parent = p.GroupBox1
        p.Box.Canvas.Font.Name = "Segoe UI"
        p.Box.OnPaint = lambda sender: p.Box.Canvas.TextOut(0, 0, p.Caption)
        p.Button = Button(p)
        p.Button.Parent = p
        p.Button.OnClick = lambda sender: p.Close()
        p.Show()
        T.process_events(10)
        return p, [weakref.ref(o) for o in (p, p.GroupBox1, p.Image1, p.Box, p.Box.Canvas, p.Button)]

    class Main(frmCvForm):
        def __init__(self):
            self.tool = self.RegisterToolbarButton("Open", 0, True)
            self.tool.OnClick = self.on_tool

        def on_tool(self, sender):
            pass

    shown, shown_refs = open_window()
    closed, closed_refs = open_window()
    closed_main = Main()
    closed_main.Show()
    closed_refs += [weakref.ref(closed_main), weakref.ref(closed_main.tool)]
    del shown
    T.click(closed.Button)
    closed_main.Close()
    del closed, closed_main
    T.process_events(10)
    gc.collect()
    assert all(r() is not None for r in shown_refs), "a window on show lives without references"
    assert T.messages() == []
    assert [r() for r in closed_refs] == [None] * len(closed_refs)


def test_check_list_ticks_set_by_code():
    clb = CheckListBox(frmCvForm())
    clb.Items.Assign([str(round(i * 0.01, 2)) for i in range(1, 100)])
    for i in range(99):
        clb.SetChecked(i, i % 5 == 4)
    assert [i for i in range(99) if clb.GetChecked(i)] == list(range(4, 99, 5))
    with pytest.raises(IndexError):
        clb.SetChecked(99, True)


# ---- every value a setter or method takes, by its name; each case in a process of its own -------

SETTING = """
import numpy as np
form = frmCvForm()
b, pb, grid, combo, checks, tree = (cls(form) for cls in (Button, PaintBox, StringGrid, ComboBox,
                                                         CheckListBox, TreeView))
for c in (b, pb, grid, combo, checks, tree):
    c.Parent = form
combo.Items.Assign(["one", "two"])
checks.Items.Assign(["0.1", "0.2"])
node = tree.Items.Add(None, "Project")
form.Show()
T.process_events(5)
try:
    {statement}
except Exception as error:
    print(type(error).__name__ + ": " + str(error))
"""

PAINTED = ("pb.OnPaint = lambda sender: sender.Canvas.{}; pb.Refresh()\n"
           "    print(T.log()[-1][1].splitlines()[-1])")  # a paint's error goes to the log
WHOLE_64 = "a whole number from -9223372036854775808 to 9223372036854775807, not"

VALUES = [  # a statement, and what it prints: the value read back, or the error
    # positions and sizes are held within what a widget can hold
    ("form.Left = 2**31; print(form.Left)", "16777215"),
    ("form.Top = -2**31 - 1; print(form.Top)", "-16777215"),
    ("form.ClientWidth = np.int64(2**62); print(0 < form.ClientWidth <= 8192)", "True"),
    ("form.Height = 2**63; print(0 < form.Height <= 8192)", "True"),
    ("b.Width = np.int64(2**62); print(b.Width)", "16777215"),
    ("b.Height = -2**31 - 1; print(b.Height)", "0"),
    ("b.Margins.Left = 10**30; print(b.Margins.Left)", "16777215"),
    ("pb.Canvas.Font.Size = 2**63; print(pb.Canvas.Font.Size)", "6144"),  # 8192 pixels
    ("pb.Canvas.Pen.Width = 2**31; print(pb.Canvas.Pen.Width)", "16777215"),
    # whole numbers of another range are refused by name
    ("b.Cursor = 2**31",
     "ValueError: Cursor must be a whole number from -2147483648 to 2147483647, not 2147483648"),
    ("grid.ColCount = 2**31 - 1",
     "ValueError: ColCount: a StringGrid holds at most 1000000 cells, not 2147483647 columns"),
    ("grid.SetCell(2**31, 0, 'x')",
     "IndexError: StringGrid: no cell 2147483648, 0: a grid holds at most 1000000 cells"),
    ("form.RegisterToolbarButton('Open', 2**31, True)",
     "ValueError: RegisterToolbarButton: image_index must be a whole number from -2147483648"),
    ("node.GetItem(2**64)", "ValueError: GetItem: index must be " + WHOLE_64),
    ("node.CheckState = 2**64", "ValueError: CheckState: unknown value 18446744073709551616"),
    ("combo.Items[2**64]", "IndexError: list index out of bounds (18446744073709551616)"),
    ("pb.Canvas.Pen.Color = 2**64",
     "ValueError: Color: a colour lies in 0 .. 0xFFFFFF, not 18446744073709551616"),
    ("Point(float('inf'), 0)", "ValueError: Point: X must be " + WHOLE_64 + " inf"),
    ("Point(2.0**63, 0)", "ValueError: Point: X must be " + WHOLE_64 + " 9.223372036854776e+18"),
    ("p = Point(1, 2); p.Y = 2**64", "ValueError: Point: Y must be " + WHOLE_64),
    ("Rect(0, 0, 'x', 0)", "TypeError: Rect: Right takes a number, not 'x'"),
    (PAINTED.format("MoveTo(2**64, 0)"), "MoveTo: x must be " + WHOLE_64 + " 18446744073709551616"),
    (PAINTED.format("LineTo(1.5, 0)"), "LineTo: x takes an integer, not float"),
    (PAINTED.format("Polyline(5)"), "Polyline takes a list of Point, not int"),
    (PAINTED.format("Polyline([(0, 0), (2**64, 0)])"), "Polyline: item 1: X must be " + WHOLE_64),
    # texts, lists, flags and nodes of the wrong kind
    ("b.Caption = 'a\\udcffb'; print(ascii(b.Caption))", "'a\\udcffb'"),
    ("pb.Canvas.Pen.Style = 'ps\\udcff'", "ValueError: Style: unknown value 'ps\\udcff'"),
    ("pb.Canvas.Font.Orientation = '--5'", "ValueError: Orientation: tenths of a degree, not '--5'"),
    ("combo.Items.Assign(5)", "TypeError: Assign takes a list of texts, not int"),
    ("combo.Items.Text = None", "TypeError: Text takes a text, not NoneType"),
    ("checks.SetChecked(0, np.zeros(3))",
     "TypeError: SetChecked: state takes True or False, not numpy.ndarray"),
    ("tree.Items.AddChild(5, 'x')", "TypeError: AddChild: parent takes a TreeNode or None, not int"),
    ("tree.Selected = 'Project'", "TypeError: Selected takes a TreeNode or None, not str"),
    ("tree.CheckBoxes = True; n = tree.Items.AddChild(node, 'a.txt'); n.Checked = True\n"
     "    tree.OnCheckStateChanging = lambda *a: np.zeros(3); T.toggle_check(n)\n"
     "    print(n.Checked, T.messages())",
     "True ['OnCheckStateChanging must answer True or False, not numpy.ndarray']"),
    ("app.directory_exists(5)", "TypeError: directory_exists: path takes a path as text, not int"),
    ("app.directory_exists('a\\x00b')",
     "ValueError: directory_exists: path holds a NUL character: 'a\\x00b'"),
    ("pb.SaveFilePNG('/tmp/\\udcff.png')",
     "ValueError: SaveFilePNG: path is not UTF-8 text: '/tmp/\\udcff.png'"),
    ("app.ui_show_open_files_dialog(5)", "TypeError: title takes a text, not int"),
    ("ShowMessage('a\\udcffb'); form.log_ok('\\udcff'); print(len(T.messages()))", "1"),
]


@pytest.mark.parametrize("statement, expected", VALUES, ids=[v[0] for v in VALUES])
def test_every_value_is_taken_or_refused_by_its_name(statement, expected):
    from conftest import FOREIGN_WORDS, run_host

    done = run_host(SETTING.format(statement=statement))
    said = done.stdout.strip().splitlines()
    assert done.returncode == 0 and said and expected in said[-1], done.stdout + done.stderr
    assert not [w for w in FOREIGN_WORDS if w in done.stdout + done.stderr], done.stdout
