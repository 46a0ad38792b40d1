// The picture window: an always-on-top form with one image control.
#include "commands/bindings.hpp"
#include "interop/controls.hpp"

namespace kinvera::commands {
namespace {

using interop::Constant;
using interop::Prop;

// Sets the form's properties first, then builds the controls on it. `Visible` is true here, so the
// window shows before it has a picture; the callers in pictures.cpp close it when one can't be
// loaded.
void construct_picture_window(py::object self, py::object /*parent*/) {
  interop::host::Form form(self);
  static const std::vector<Prop> form_props = interop::join({
      {{"ExternalTypeName", "Pictest"},
       {"Left", 194},
       {"Top", 50},
       {"Caption", "picture"},
       {"BorderStyle", "bsSingle"},
       {"ClientHeight", 480},
       {"ClientWidth", 592},
       {"Color", Constant{"clBtnFace"}},
       {"DoubleBuffered", true}},
      interop::font(-12, "Segoe UI"),
      {{"KeyPreview", true},
       {"Position", "poDesigned"},
       {"Visible", true},
       {"TextHeight", 15},
       {"FormStyle", "fsStayOnTop"}},
  });
  interop::apply_all(form, form_props);
  // `Image1` is nested in `GroupBox1` and is the name `show_picture` looks up to load the file.
  // Both are 480 high like the form, whose height the parameter pictures later cut to 430.
  static const std::vector<interop::ControlRow> rows = {
      {"GroupBox1",
       "GroupBox",
       nullptr,
       0,
       0,
       592,
       480,
       {{"Color", Constant{"clWhite"}},
        {"ParentBackground", false},
        {"ParentColor", false},
        {"ShowFrame", false},
        {"TabOrder", 0}},
       ""},
      {"Image1", "Image", "GroupBox1", 0, 0, 590, 480, {}, "img"},
  };
  interop::build_controls(self, rows);
}

}  // namespace

// The class name must stay "Pictest", because `new_picture_window` asks for the class by that
// name.
py::object make_picture_window_class(py::handle form, const std::string& module_name) {
  return interop::form_class(form, "Pictest", module_name, &construct_picture_window);
}

}  // namespace kinvera::commands
