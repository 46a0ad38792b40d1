/*
 * Lays out the main window from data: helper functions return lists of named properties, one list
 * describes the window itself, and one table gives each control its name, kind, parent, place,
 * size and properties. build_main_window_layout applies the window's list first and then passes
 * the table to the interop layer. The window constructor and its event wiring later find the
 * controls by the names given here, so renaming a control means changing those users too.
 */
#include "startup/layout.hpp"

#include "interop/controls.hpp"

namespace kinvera::startup {
namespace {

using interop::Constant;
using interop::ControlRow;
using interop::font;
using interop::ImageList;
using interop::join;
using interop::Prop;
using interop::TextItems;
using interop::TextSet;

// Leaves out seClient, so the VCL style draws text and border while the background keeps the
// control's own Color, as the tinted GroupBox10 and TreeView1 need.
const TextSet kFontBorder{{"seFont", "seBorder"}};
// Anchoring opposite sides makes a control stretch with its parent: a parent that grows 100 pixels
// wider widens the control by 100 too.
const TextSet kAllSides{{"akLeft", "akTop", "akRight", "akBottom"}};

// The order is left, top, right, bottom: the wide method buttons pass (0, 5, 0, 5) for 5 pixels
// above and below and none at the sides.
std::vector<Prop> margins(int left, int top, int right, int bottom) {
  return {{"Margins.Left", left},
          {"Margins.Top", top},
          {"Margins.Right", right},
          {"Margins.Bottom", bottom}};
}

// A button of the method column: caption, 16-pixel font, image list, tab order.
std::vector<Prop> panel_button(const char* caption, int tab_order, const TextSet& styles,
                               std::vector<Prop> before = {}) {
  // The caller's extra properties go in first, such as margins or the anchors of Button17.
  // ParentFont is false because a control that follows its parent's font would lose the one set
  // here.
  return join({before,
               {{"Caption", caption}},
               font(-16, "Segoe UI"),
               {{"Images", ImageList{}},
                {"ParentFont", false},
                {"TabOrder", tab_order},
                {"StyleElements", styles}}});
}

// A smoothing strength button: its caption is read back as the strength.
std::vector<Prop> strength_button(const char* caption, int tab_order) {
  // The captions therefore have to stay plain numbers. No font is set, so these buttons keep the
  // inherited one. A further strength button also needs its own OnSmoothing row in the wiring of
  // the main window class.
  return {{"Caption", caption},
          {"Images", ImageList{}},
          {"TabOrder", tab_order},
          {"StyleElements", kFontBorder}};
}

std::vector<Prop> label(const char* caption, int font_height) {
  return join({{{"Caption", caption}}, font(font_height, "Segoe UI"), {{"ParentFont", false}}});
}

std::vector<Prop> paint_box(bool white) {
  std::vector<Prop> props = {{"ParentCustomHint", "False"}, {"Anchors", kAllSides}};
  // A white box gets its own Color and, after the font, ParentColor false to stop it following the
  // parent. The other kind sets neither and keeps the parent's colour: PaintBox1 is white,
  // PaintBox4 is not.
  if (white) props.push_back({"Color", Constant{"clWhite"}});
  props = join({props, font(-21, "Segoe UI")});
  if (white) props.push_back({"ParentColor", false});
  return join({props, {{"ParentFont", false}, {"ParentShowHint", "False"}, {"ShowHint", "False"}}});
}

// csDropDownList lets the user pick an entry but not type one, so the chosen text is one of these
// items. The positive font height counts the whole character cell with its internal leading, while
// the negative heights elsewhere leave the leading out.
std::vector<Prop> combo(const std::vector<std::string>& items, int tab_order) {
  return join({{{"Style", "csDropDownList"}, {"Color", Constant{"clWhite"}}},
               font(24, "Segoe UI"),
               {{"ParentFont", false}, {"TabOrder", tab_order}, {"Items", TextItems{items}}}});
}

// Built on the first call and kept until the process ends, so the returned reference stays valid
// and later calls get the same list.
const std::vector<Prop>& window_properties() {
  static const std::vector<Prop> props = join({
      {{"Color", Constant{"clWhite"}}, {"DoubleBuffered", true}},
      font(-12, "Tahoma"),
      {{"KeyPreview", true},
       {"Position", "poDesigned"},
       {"Visible", true},
       {"StyleName", "Sky"},
       {"TextHeight", 14}},
  });
  return props;
}

// A row gives name, kind, parent, left, top, width, height and properties; a nullptr parent puts
// the control directly on the window. A parent's row stands before those of its children, and a
// new row has to keep to that. Positions count from the parent's corner: PaintBox1 starts at 3
// with width 797 and ends at 800, where PaintBox4 begins. TabOrder counts from 0 within each
// parent, not along the table.
const std::vector<ControlRow>& control_rows() {
  // In the designed width of 1693, GroupBox4 runs from 240 to 518, GroupBox7 from 522 to 1461 and
  // GroupBox3 from 1464 to 1689, so widening one means moving its neighbours. Of these three,
  // GroupBox7 alone is anchored left and right and takes up extra width. GroupBox11 fills the
  // window and comes first, so later siblings lie above it. Inside GroupBox4, GroupBox9 (416 to
  // 520) lies within the height of GroupBox6 (398 to 694); the constructor hides GroupBox6 so that
  // they do not start out on top of each other.
  static const std::vector<ControlRow> rows = {
      {"GroupBox11",
       "GroupBox",
       nullptr,
       0,
       0,
       1693,
       843,
       {{"Align", "alClient"},
        {"Color", 15922166},
        {"ParentBackground", false},
        {"ParentColor", false},
        {"ShowFrame", false},
        {"TabOrder", 5},
        {"StyleElements", TextSet{}}}},
      {"GroupBox10",
       "GroupBox",
       nullptr,
       2,
       105,
       232,
       715,
       {{"Anchors", TextSet{{"akLeft", "akTop", "akBottom"}}},
        {"Color", 15922166},
        {"ParentBackground", false},
        {"ParentColor", false},
        {"ShowFrame", false},
        {"TabOrder", 4},
        {"StyleElements", kFontBorder}}},
      {"TreeView1", "TreeView", "GroupBox10", 2, 16, 228, 697,
       join({{{"Align", "alLeft"},
              {"BorderStyle", "bsNone"},
              {"CheckBoxes", true},
              {"Color", 15922166}},
             font(-13, "Segoe UI"),
             {{"Indent", 19},
              {"ParentFont", false},
              {"ReadOnly", true},
              {"TabOrder", 0},
              {"StyleElements", kFontBorder}}})},
      {"GroupBox1",
       "GroupBox",
       nullptr,
       -5,
       49,
       1696,
       64,
       {{"Anchors", TextSet{{"akLeft", "akTop", "akRight"}}},
        {"ParentBackground", false},
        {"ShowFrame", false},
        {"TabOrder", 0}}},
      {"Label1", "Label", "GroupBox1", 16, 18, 48, 25, label("X axis", -19)},
      {"Label2", "Label", "GroupBox1", 272, 18, 48, 25, label("Y axis", -19)},
      {"ComboBox1", "ComboBox", "GroupBox1", 76, 15, 152, 31,
       combo({"Temperature", "Time", "Log(Time)", "ConvtoTemp", "Alpha"}, 0)},
      {"ComboBox2", "ComboBox", "GroupBox1", 332, 15, 152, 31,
       combo({"Signal", "Conversion", "Conversion Rate", "Temperate&Dalpha"}, 1)},
      {"GroupBox4", "GroupBox", nullptr, 240, 121, 278, 690,
       join({margins(0, 0, 0, 0),
             {{"Anchors", TextSet{{"akLeft", "akTop", "akBottom"}}}},
             font(-16, "Segoe UI"),
             {{"ParentBackground", false},
              {"ParentFont", false},
              {"TabOrder", 1},
              {"StyleElements", TextSet{{"seFont", "seClient"}}}}})},
      {"GroupBox6", "GroupBox", "GroupBox4", 0, 398, 278, 296,
       join({{{"BiDiMode", "bdLeftToRight"}},
             font(-11, "Segoe UI"),
             {{"ParentBiDiMode", "False"},
              {"ParentFont", false},
              {"ShowFrame", false},
              {"TabOrder", 0}}})},
      {"Label17", "Label", "GroupBox6", 8, 8, 148, 21, label("Isoconversional Lines", -16)},
      {"Button5", "Button", "GroupBox6", 180, 32, 82, 32, panel_button("Δα=0.01", 0, kFontBorder)},
      {"Button7", "Button", "GroupBox6", 96, 32, 82, 32, panel_button("Δα=0.05", 1, kFontBorder)},
      {"CheckListBox1",
       "CheckListBox",
       "GroupBox6",
       8,
       64,
       264,
       104,
       {{"ItemHeight", 13}, {"Items", TextItems{{"0.01", "0.02"}}}, {"TabOrder", 2}}},
      {"Button9", "Button", "GroupBox6", 12, 32, 82, 32, panel_button("Δα=0.1", 3, kFontBorder)},
      {"Button11", "Button", "GroupBox6", 8, 176, 262, 32,
       panel_button("Activation Energy", 4, kFontBorder, margins(0, 5, 0, 5))},
      {"Button12", "Button", "GroupBox6", 8, 216, 262, 32,
       panel_button("Pre-exponential", 5, TextSet{{"seFont"}}, margins(0, 5, 0, 5))},
      {"Button13", "Button", "GroupBox6", 8, 256, 262, 32,
       panel_button("Conversion Fit", 6, kFontBorder, margins(0, 5, 0, 5))},
      {"Memo1", "Memo", "GroupBox4", 10, 12, 260, 340,
       join({{{"BorderStyle", "bsNone"}, {"Ctl3D", true}},
             font(-16, "Segoe UI", "clBlack"),
             {{"Lines", TextItems{{""}}},
              {"ParentCtl3D", false},
              {"ParentFont", false},
              {"TabOrder", 1},
              {"StyleElements", TextSet{}}}})},
      {"GroupBox9",
       "GroupBox",
       "GroupBox4",
       0,
       416,
       278,
       104,
       {{"ShowFrame", false}, {"TabOrder", 2}}},
      {"Label8", "Label", "GroupBox9", 12, 8, 77, 21, label("Smoothing", -16)},
      {"Button14", "Button", "GroupBox9", 8, 35, 40, 32, strength_button("1", 0)},
      {"Button16", "Button", "GroupBox9", 53, 35, 40, 32, strength_button("2", 1)},
      {"Button19", "Button", "GroupBox9", 98, 35, 40, 32, strength_button("3", 2)},
      {"Button20", "Button", "GroupBox9", 143, 35, 40, 32, strength_button("4", 3)},
      {"Button21", "Button", "GroupBox9", 188, 35, 40, 32, strength_button("5", 4)},
      {"Button22", "Button", "GroupBox9", 233, 35, 40, 32, strength_button("6", 5)},
      {"Button23", "Button", "GroupBox9", 8, 72, 264, 32,
       panel_button("Derivation", 6, kFontBorder)},
      {"GroupBox7",
       "GroupBox",
       nullptr,
       522,
       121,
       939,
       690,
       {{"Anchors", kAllSides}, {"ParentBackground", false}, {"TabOrder", 2}}},
      {"PaintBox1", "PaintBox", "GroupBox7", 3, 80, 797, 598, paint_box(true)},
      {"PaintBox4", "PaintBox", "GroupBox7", 800, 80, 133, 598, paint_box(false)},
      {"Label6", "Label", "GroupBox7", 405, 15, 5, 28,
       join({{{"Anchors", TextSet{{"akLeft"}}}}, font(-20, "Segoe UI"), {{"ParentFont", false}}})},
      {"Label25", "Label", "GroupBox7", 2, 16, 935, 28,
       join({{{"Align", "alTop"}, {"Alignment", "taRightJustify"}, {"Caption", "x:      y:"}},
             font(-20, "Segoe UI"),
             {{"ParentFont", false}}})},
      {"GroupBox3", "GroupBox", nullptr, 1464, 121, 225, 690,
       join({{{"Anchors", TextSet{{"akTop", "akRight", "akBottom"}}},
              {"Color", Constant{"clWhite"}}},
             font(-16, "Segoe UI"),
             {{"ParentBackground", false},
              {"ParentColor", false},
              {"ParentFont", false},
              {"TabOrder", 3}}})},
      {"Label15", "Label", "GroupBox3", 10, 8, 51, 21, {{"Caption", "Legend"}}},
      {"PaintBox2", "PaintBox", "GroupBox3", 8, 35, 210, 432, {}},
      {"Button17", "Button", "GroupBox3", 8, 647, 210, 32,
       panel_button("Export Data", 0, kFontBorder, {{"Anchors", TextSet{{"akRight"}}}})},
      {"GroupBox8",
       "GroupBox",
       "GroupBox3",
       -12,
       489,
       239,
       160,
       {{"Anchors", TextSet{{"akRight"}}}, {"ShowFrame", false}, {"TabOrder", 1}}},
      {"StringGrid2", "StringGrid", "GroupBox8", 16, 7, 216, 144,
       join({{{"Anchors", TextSet{}},
              {"BorderStyle", "bsNone"},
              {"ColCount", 1},
              {"DefaultColWidth", 236},
              {"FixedCols", 0}},
             font(-16, "Segoe UI"),
             {{"Options", TextSet{{"goFixedHorzLine", "goHorzLine", "goRangeSelect", "goRowSelect",
                                   "goFixedRowDefAlign"}}},
              {"ParentFont", false},
              {"ScrollBars", "ssVertical"},
              {"TabOrder", 0}}})},
  };
  return rows;
}

}  // namespace

void build_main_window_layout(py::handle window) {
  // reinterpret_borrow takes a reference of its own, so the caller's handle is still good when
  // this temporary is gone.
  interop::apply_all(interop::host::Control(py::reinterpret_borrow<py::object>(window)),
                     window_properties());
  // Takes the window itself because the controls become its attributes. An exception from here
  // passes to the constructor, which ends the host's automatic creation before letting it go on.
  interop::build_controls(window, control_rows());
}

}  // namespace kinvera::startup
