// The input-format dialog: the user chooses how test files are read (fixed instrument layouts or
// the standard three-column format), and can copy the sample files of the standard format.
#include <array>
#include <filesystem>

#include "data/bindings.hpp"
#include "interop/controls.hpp"
#include "interop/stdlib.hpp"
#include "interop/tool.hpp"
#include "window/main_window.hpp"

namespace kinvera::data {
namespace {

using interop::Constant;
using interop::ControlRow;
using interop::ImageList;
using interop::join;
using interop::Prop;
using interop::TextItems;
namespace host = interop::host;

// The values the two format buttons store as the window's flag. import_tgdata compares that flag
// with 1 and reads with the fixed layouts for any other value, so kStandardFormat has to stay
// equal to kStandardFlag of the import.
constexpr int kFixedFormat = 2;
constexpr int kStandardFormat = 1;
// One sample for each of three file types that the standard reader accepts. The names must match
// the files in the toolbox folder file/Standard, from which download_samples copies them.
constexpr std::array<const char*, 3> kSampleFiles{"Caoh2-05.txt", "Caoh2-10.csv", "Caoh2-20.xlsx"};

// The font entries that the label, memos and format buttons share, to be joined with their other
// properties. Without a color the list holds no Font.Color entry at all, rather than a default
// one.
std::vector<Prop> dialog_font(int height, const char* color = nullptr) {
  std::vector<Prop> props = {{"Font.Charset", Constant{"DEFAULT_CHARSET"}}};
  if (color) props.push_back({"Font.Color", Constant{color}});
  props.insert(
      props.end(),
      {{"Font.Height", height}, {"Font.Name", "Segoe UI"}, {"Font.Style", interop::TextSet{}}});
  return props;
}

const std::vector<Prop>& form_properties() {
  // Built at the first call and shared by later dialogs. That works because nothing in it depends
  // on the owner; the translated texts do, so control_rows builds its list anew for each dialog.
  static const std::vector<Prop> props = join({
      {{"Left", 800},
       {"Top", 1000},
       {"ClientWidth", 630},
       {"ClientHeight", 285},
       {"Caption", "DataFormat"},
       {"BorderStyle", "bsSingle"},
       {"Color", Constant{"clBtnFace"}},
       {"DoubleBuffered", true}},
      interop::font(-12, "Segoe UI"),
      {{"KeyPreview", true},
       {"Position", "poDesigned"},
       {"Visible", true},
       {"TextHeight", 15},
       {"FormStyle", "fsStayOnTop"}},
  });
  return props;
}

// A row gives name, class, parent, then left, top, width and height, then the properties. A null
// parent puts the control on the form itself, and each group box is listed before the controls
// that name it. The names matter beyond the layout: construct_format_dialog looks up Button1,
// Button2 and Button3 by them.
std::vector<ControlRow> control_rows(const window::MainWindow& owner) {
  auto lang = [&](const char* text) { return owner.lang(text); };
  const std::vector<std::string> fixed_help = {
      lang("Attention:"), lang("1. The file format supports txt, csv, xls, and xlsx."),
      lang("2. Only supports recognition of ZEB data (including TA and NETZSCH devices.)"),
      lang("3. Non ZEB data, please convert to standard format for import in advance."), ""};
  // The rule that the columns may stand in any order relies on the standard readers, which find
  // time, temperature and loss by title keywords and not by position.
  const std::vector<std::string> standard_help = {
      lang("Attention:"),
      lang("1. The file format supports txt, csv, xls, and xlsx."),
      lang("2. Only three columns of data can exist: Time TempLoss."),
      lang("3. The order of the three columns of data can be arbitrary."),
      lang("4. The first row of data must have three keywords: Time TempLoss, ignoring "
           "capitalization."),
      lang("(For example: temp/℃   time/min    loss/%)")};
  // The geometry has to fit the client area of form_properties, 630 by 285: the right group box
  // ends at 320 + 296 = 616 across and 40 + 228 = 268 down. Positions inside a group box count
  // from that box, which is why Button1 and Button2 both stand at 8, 8.
  return {
      {"Label1", "Label", nullptr, 16, 8, 280, 28,
       join({{{"Caption", lang("Choose one format as the input data format")}},
             dialog_font(-20),
             {{"ParentColor", false}, {"ParentFont", false}, {"Transparent", true}}})},
      {"GroupBox1",
       "GroupBox",
       nullptr,
       16,
       40,
       296,
       228,
       {{"BiDiMode", "bdLeftToRight"}, {"ParentBiDiMode", "False"}, {"TabOrder", 0}},
       ""},
      {"Button1", "Button", "GroupBox1", 8, 8, 152, 48,
       join({{{"Caption", lang("Fixed format")}},
             dialog_font(-20, "clRed"),
             {{"Images", ImageList{}}, {"ParentFont", false}, {"TabOrder", 0}}})},
      {"Memo1", "Memo", "GroupBox1", 8, 64, 280, 145,
       join({{{"Lines", TextItems{fixed_help}}, {"BiDiMode", "bdLeftToRight"}},
             dialog_font(-12),
             {{"ParentBiDiMode", "False"},
              {"ParentFont", false},
              {"ReadOnly", true},
              {"TabOrder", 1}}})},
      {"GroupBox2", "GroupBox", nullptr, 320, 40, 296, 228, {{"TabOrder", 1}}, ""},
      {"Memo2", "Memo", "GroupBox2", 8, 64, 280, 145,
       join({{{"Lines", TextItems{standard_help}}, {"BiDiMode", "bdLeftToRight"}},
             dialog_font(-12),
             {{"ParentBiDiMode", "False"}, {"ParentFont", false}, {"TabOrder", 0}}})},
      {"Button2", "Button", "GroupBox2", 8, 8, 152, 48,
       join({{{"Caption", lang("standard format")}},
             dialog_font(-20, "clRed"),
             {{"Images", ImageList{}}, {"ParentFont", false}, {"TabOrder", 1}}})},
      {"Button3",
       "Button",
       "GroupBox2",
       176,
       32,
       112,
       25,
       {{"Caption", lang("Download")},
        {"ImageIndex", 393},
        {"Images", ImageList{}},
        {"TabOrder", 2}}},
  };
}

// Sets the format on the owner, logs it and closes the dialog.
py::cpp_function format_button(const char* name, py::object owner, py::object dialog_ref,
                               int format, const char* log_text) {
  // The handler keeps the owner alive but holds the dialog through a weak reference. It captures
  // log_text as a bare pointer, so callers must pass a string literal or other text that outlives
  // the handler.
  return py::cpp_function(
      [owner, dialog_ref, format, log_text](py::object /*sender*/) {
        window::MainWindow window(owner);
        // Nothing is read here: the new flag takes effect at the next ImportTGData, which looks at
        // it on each call.
        window.set_flag(format);
        window.form().log_ok(window.lang(log_text));
        // Calling the weak reference yields the dialog. Closing comes last, once the flag is set
        // and the choice is logged.
        host::Control(dialog_ref()).close();
      },
      py::name(name), py::arg("sender"));
}

// Copies the three sample files of the standard format into a folder the user picks.
void download_samples(py::object /*sender*/) {
  std::vector<std::string> sources;
  // The full source paths are put together before the user is asked for a folder, so the copy loop
  // needs nothing but the target.
  for (const char* name : kSampleFiles) {
    sources.push_back((std::filesystem::path(host::toolbox_path(interop::tool::kModuleName)) /
                       "file" / "Standard" / name)
                          .string());
  }
  const auto target = host::select_directory_dialog();
  // Without a chosen folder the action ends and nothing is copied.
  if (!target) return;
  for (const std::string& source : sources) interop::copy_into(source, *target, "the sample run");
}

// Sets up a new dialog in a fixed order: form properties, then controls, then click handlers. The
// handlers have to come last because they are attached to controls looked up by name, which exist
// only after build_controls.
void construct_format_dialog(py::object self, py::object parent) {
  window::MainWindow owner(parent);
  host::Form dialog(self);
  interop::apply_all(dialog, form_properties());
  interop::build_controls(self, control_rows(owner));

  // The handlers see the owner and the dialog; the dialog only weakly, so that a closed dialog
  // is not kept alive by its own buttons.
  py::object dialog_ref = interop::weak_ref(self);
  dialog.set("parent", parent);
  // Button numbers and format values run crosswise: Button1 stores 2 for the fixed format and
  // Button2 stores 1 for the standard format.
  host::Control::child(self, "Button1")
      .set_handler("OnClick", format_button("onbtn1", parent, dialog_ref, kFixedFormat,
                                            "Current file input format: fixed format"));
  host::Control::child(self, "Button2")
      .set_handler("OnClick", format_button("onbtn2", parent, dialog_ref, kStandardFormat,
                                            "Current file input format: Standard format"));
  // The download needs neither owner nor dialog, so a plain function serves as handler. It leaves
  // the flag as it is and the dialog open.
  host::Control::child(self, "Button3")
      .set_handler("OnClick",
                   py::cpp_function(&download_samples, py::name("onbtn3"), py::arg("sender")));
}

}  // namespace

// Makes the class alone; the controls come into being when construct_format_dialog runs for an
// instance and its parent.
py::object make_format_dialog_class(py::handle form, const std::string& module_name) {
  return interop::form_class(form, "DataFormat", module_name, &construct_format_dialog);
}

}  // namespace kinvera::data
