// The main window class: its constructor, its window services and the assembly of every method
// of the tool onto it.
#include <array>
#include <filesystem>

#include "chart/bindings.hpp"
#include "commands/bindings.hpp"
#include "data/bindings.hpp"
#include "interop/classes.hpp"
#include "interop/host.hpp"
#include "interop/stdlib.hpp"
#include "interop/tool.hpp"
#include "kinetics/bindings.hpp"
#include "numerics/text.hpp"
#include "numerics/whole.hpp"
#include "reports/bindings.hpp"
#include "startup/layout.hpp"
#include "startup/module_body.hpp"
#include "startup/wrappers.hpp"
#include "views/bindings.hpp"
#include "window/main_window.hpp"
#include "window/records.hpp"

namespace kinvera::startup {
namespace {

using window::MainWindow;
namespace host = interop::host;

// Host colours of the curves by file position.
constexpr std::array<int, 10> kFileColours{0,       3187189, 6646007, 10510769, 11119017,
                                           9662683, 8087790, 6970061, 4734347,  14423100};
// Base colours of the conversion-level lines; each stands five times in the shuffled list.
constexpr std::array<int, 20> kLevelColours{16758465, 16761035, 14381203, 16738740, 16716947,
                                            13047173, 14315734, 16711935, 12211667, 9699539,
                                            9055202,  9662683,  8087790,  6970061,  4734347,
                                            14423100, 4620980,  2003199,  205,      1644912};

// The names are plain strings resolved while the window is constructed, so a misspelt control or
// handler still compiles and shows up only at run time.
struct Wiring {
  const char* control;  // attribute of the window
  const char* event;
  const char* handler;  // method of the window
};

// Handlers attached at the start of the wiring (after the state lists exist).
constexpr Wiring kEarlyWiring[] = {
    {"TreeView1", "OnClick", "onTreeView1Click"}, {"Button14", "OnClick", "OnSmoothing"},
    {"Button16", "OnClick", "OnSmoothing"},       {"Button19", "OnClick", "OnSmoothing"},
    {"Button20", "OnClick", "OnSmoothing"},       {"Button21", "OnClick", "OnSmoothing"},
    {"Button22", "OnClick", "OnSmoothing"},
};
constexpr Wiring kPaintWiring[] = {
    {"PaintBox1", "OnPaint", "PB1DrawFunc"},
    {"PaintBox4", "OnPaint", "PB4DrawFunc"},
    {"PaintBox2", "OnPaint", "PBLegendDrawFunc"},
};
// Attached last, once the chart records exist.
constexpr Wiring kLateWiring[] = {
    {"ComboBox1", "OnChange", "onComboxClick"},
    {"ComboBox2", "OnChange", "onComboxClick"},
    {"Button5", "OnClick", "setdefault10"},
    {"Button7", "OnClick", "setdefault20"},
    {"Button9", "OnClick", "setdefault100"},
    {"PaintBox1", "OnMouseMove", "ShowPoint"},
    {"Button17", "OnClick", "OnExportData2"},
    {"TreeView1", "OnCheckStateChanged", "OnCheckChanged"},
    {"TreeView1", "OnCheckStateChanging", "OnCheckChanging"},
    {"Button23", "OnClick", "showDerivation"},
    {"Button11", "OnClick", "on_btn11_12_click"},
    {"Button12", "OnClick", "on_btn11_12_click"},
    {"Button13", "OnClick", "on_btn13_click"},
    {"btndownmethod", "OnClick", "onbtndownmethod"},
    {"btnopeninterface", "OnClick", "onopeninterface"},
};

template <size_t N>
void attach(const MainWindow& window, const Wiring (&rows)[N]) {
  for (const Wiring& row : rows) {
    window.control(row.control).set_handler(row.event, window.method(row.handler));
  }
}

// Applies when no stored configuration was loaded. The client size equals that of GroupBox11 in
// the layout table, 1693 by 843, so the designed positions fit as they are.
void set_default_geometry(const host::Form& form) {
  form.set("Left", py::int_(43));
  form.set("Top", py::int_(141));
  form.set("Caption", py::str("Doridizi-Zedazuru-VA"));
  form.set("ClientHeight", py::int_(843));
  form.set("ClientWidth", py::int_(1693));
}

std::vector<std::string> level_texts() {
  std::vector<std::string> texts;
  // Rounding removes the binary error of the product: 35 * 0.01 gives 0.35000000000000003 and
  // becomes 0.35. The texts run from 0.01 to 0.99, so index k holds level (k + 1) / 100.
  for (int i = 1; i <= 99; ++i)
    texts.push_back(numerics::float_text(numerics::round_to(i * 0.01, 2)));
  return texts;
}

py::list int_list(std::span<const int> values) {
  py::list list;
  for (int value : values) list.append(value);
  return list;
}

// Serves as the Python __init__. The order matters: the layout creates the controls, toolbar
// buttons and state attributes follow, and each wiring table is attached after the controls it
// names exist.
void construct(py::object self) {
  MainWindow window(self);
  host::Form form = window.form();
  // get_lang reads this name as its section, so it is set before the first translated text is
  // asked for below.
  form.set("ExternalTypeName", py::str(interop::type_name(self)));

  // Automatic creation has to end on both paths: on failure the catch block ends it and rethrows
  // the same exception, otherwise the call after the block does.
  try {
    if (!form.configuration_loaded()) set_default_geometry(form);
    build_main_window_layout(self);
  } catch (...) {
    form.end_ui_auto_creation();
    throw;
  }
  form.end_ui_auto_creation();

  // Both toolbar buttons are stored under the names that kLateWiring looks up, so they have to be
  // registered before that table is attached.
  window.set_attr("btndownmethod", form.register_toolbar_button(
                                       window.lang("Download Method Description File"), 393));
  window.set_attr("btnopeninterface", form.register_toolbar_button(
                                          window.lang("Open the format selection interface"), 118));

  window.method("TreeView1Init")();
  window.method("TreeView1Init2")();

  // Each name gets a list of its own; with a shared one, an append under one name would show under
  // all five.
  for (const char* name : {"CvSGCurve", "CvCurve1", "CvCurve2", "fileArr", "fileArr2"}) {
    window.set_attr(name, py::list());
  }
  window.set_attr("filepathdict", py::dict());
  window.control("PaintBox4").set_visible(false);
  window.control("GroupBox6").set_visible(false);
  window.set_current_method("TemperatureSignal");
  window.level_list().assign_items(level_texts());
  // Selects "Temperature" and "Signal" while onComboxClick is not yet attached, so these first
  // choices do not run it.
  window.combo("ComboBox1").set_item_index(0);
  window.combo("ComboBox2").set_item_index(0);
  window.grid().set_cell(0, 0, "Kinetic Parameters");
  window.set_attr("SmoothingOption", py::int_(1));
  window.set_flag(2);
  window.set_fdefault(19);
  window.set_attr("E_err", py::list());
  window.tree().set("RowSelect", py::bool_(true));
  attach(window, kEarlyWiring);
  window.control("GroupBox8").set_visible(false);

  window.set_attr("curve_color_list", int_list(kFileColours));
  // Five rounds of 20 colours give 100 entries, enough for each of the 99 levels to have its own
  // position, though colours repeat. The list is shuffled in place before it is stored on the
  // window.
  py::list level_colours;
  for (int round = 0; round < 5; ++round) {
    for (int colour : kLevelColours) level_colours.append(colour);
  }
  interop::shuffle(level_colours);
  window.set_attr("curve_color_list2", level_colours);

  attach(window, kPaintWiring);
  // The record classes are looked up by name at this point, so define_records has to have run
  // while the module loaded.
  window.set_attr("CurveAxis_PB1", interop::tool::record_class("CvCurveAxis")());
  window.set_attr("CurveAxis_PB1_2", interop::tool::record_class("CvCurveAxis2")());
  window.set_attr("AuxiLine_PB1", py::list());
  attach(window, kLateWiring);

  // The input-format dialog comes last because it is handed the window, which by now has its
  // controls, state and handlers.
  host::Control(interop::tool::global("DataFormat")(self)).show();
}

// The translation of a text under the window's own section, as the host returns it.
py::object get_lang(py::object self, py::object text) {
  // The converted text is dropped: the call matters only as a check of the argument, and the
  // caller's own object goes to the host.
  interop::to_text(text, "AStr");
  host::Form form(self);
  return form.translate(form.get("ExternalTypeName"), text);
}

void start_file(py::object, py::object file_name) {
  interop::open_with_default_application(interop::to_text(file_name, "filename"));
}

// Toolbar: copies the method description document into a folder the user picks.
void download_method_description(py::object, py::object) {
  const std::filesystem::path source =
      std::filesystem::path(host::toolbox_path(interop::tool::kModuleName)) / "file" /
      "方法描述.docx";
  const auto target = host::select_directory_dialog();
  // No folder chosen means nothing to do, so the command ends without copying.
  if (!target) return;
  interop::copy_into(source.string(), *target, "the method document");
}

// Toolbar: a new input-format dialog at every click.
void open_format_dialog(py::object self, py::object) {
  host::Control(interop::tool::global("DataFormat")(self)).show();
}

}  // namespace

// Reads frmCvForm and Form from the module globals, so the host's names have to be imported first.
// No window opens here; run_app constructs the published Kinvera class later.
void define_classes(py::module_ module) {
  // A value beyond its range is the user's ValueError, not the IndexError that pybind11 makes of
  // std::out_of_range.
  py::register_local_exception_translator([](std::exception_ptr p) {
    try {
      // Rethrowing gives the pending exception a type to catch. Any type other than OutOfRange
      // leaves this function, and pybind11 goes on to its next translator.
      if (p) std::rethrow_exception(p);
    } catch (const numerics::OutOfRange& e) {
      PyErr_SetString(PyExc_ValueError, e.what());
    }
  });
  const std::string module_name = interop::tool::kModuleName;
  interop::ClassBuilder kinvera(interop::tool::global("frmCvForm"), "Kinvera", module_name);
  add_wrappers(kinvera);
  kinvera.def_init(&construct);
  kinvera.def("GetLang", &get_lang, py::arg("AStr"));
  kinvera.def("startfile", &start_file, py::arg("filename"));
  kinvera.def("onbtndownmethod", &download_method_description, py::arg("sender"));
  kinvera.def("onopeninterface", &open_format_dialog, py::arg("sender"));
  data::bind(kinvera);
  kinetics::bind(kinvera);
  chart::bind(kinvera);
  views::bind(kinvera);
  commands::bind(kinvera);
  reports::bind(kinvera);
  // Follows the last bind call, so the methods added above are in place to be wrapped; one defined
  // after this line would come too late.
  wrap_methods(kinvera);
  interop::tool::set_global("Kinvera", kinvera.cls());

  const py::object form = interop::tool::global("Form");
  // The window's methods look DataFormat up when they run, so publishing it after the Kinvera
  // class is early enough.
  interop::tool::set_global("DataFormat", data::make_format_dialog_class(form, module_name));
  window::define_records(module);
  interop::tool::set_global("Pictest", commands::make_picture_window_class(form, module_name));
}

}  // namespace kinvera::startup
