// Typed handle on the main window: its controls, the shared state that all parts of the tool read
// and write (kept as attributes of the window object), and its own bound handlers.
#pragma once

#include <string>
#include <vector>

#include "interop/host.hpp"

namespace kinvera::window {

namespace host = interop::host;

class MainWindow {
 public:
  explicit MainWindow(py::handle self) : self_(py::reinterpret_borrow<py::object>(self)) {}

  py::object self() const { return self_; }
  host::Form form() const { return host::Form(self_); }

  // Controls, by attribute name.
  host::Control control(const char* name) const { return host::Control(self_.attr(name)); }
  host::ComboBox combo(const char* name) const { return host::ComboBox(self_.attr(name)); }
  host::TreeView tree() const { return host::TreeView(self_.attr("TreeView1")); }
  host::StringGrid grid() const { return host::StringGrid(self_.attr("StringGrid2")); }
  host::CheckListBox level_list() const { return host::CheckListBox(self_.attr("CheckListBox1")); }
  host::Control memo() const { return control("Memo1"); }
  host::Control chart_title() const { return control("Label6"); }

  // Shared state.
  // Whether the input format `flag` equals `value` (as the interpreter compares: 1.0 equals 1, and
  // a flag of any other kind equals neither format number).
  bool flag_is(int value) const { return py::int_(value).equal(self_.attr("flag")); }
  void set_flag(int value) const { py::setattr(self_, "flag", py::int_(value)); }
  int fdefault() const { return self_.attr("fdefault").cast<int>(); }
  void set_fdefault(int value) const { py::setattr(self_, "fdefault", py::int_(value)); }
  std::string current_method() const { return self_.attr("current_method").cast<std::string>(); }
  void set_current_method(const std::string& code) const {
    py::setattr(self_, "current_method", py::str(code));
  }
  py::dict file_paths() const { return self_.attr("filepathdict"); }
  py::list list_attr(const char* name) const { return self_.attr(name); }
  void set_attr(const char* name, py::handle value) const { py::setattr(self_, name, value); }

  // A method of the window, bound to it.
  py::object method(const char* name) const { return self_.attr(name); }

  // The window's own handlers, attached and detached around wrapped calls.
  void attach_mouse_move() const;
  void detach_mouse_move() const;
  void attach_check_handlers() const;
  void detach_check_handlers() const;
  // Repaints the chart and then its legend.
  void refresh_chart() const;

  // The host's translation of a text under the window's own section.
  std::string lang(const std::string& text) const;

 private:
  py::object self_;
};

}  // namespace kinvera::window
