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
  host::Form form() const { return host::Form(self_, "Kinvera"); }

  // Controls, by attribute name.
  host::Control control(const char* name) const { return host::Control(attr(name), name); }
  host::ComboBox combo(const char* name) const { return host::ComboBox(attr(name), name); }
  host::TreeView tree() const { return host::TreeView(attr("TreeView1"), "TreeView1"); }
  host::StringGrid grid() const { return host::StringGrid(attr("StringGrid2"), "StringGrid2"); }
  host::CheckListBox level_list() const {
    return host::CheckListBox(attr("CheckListBox1"), "CheckListBox1");
  }
  host::Control memo() const { return control("Memo1"); }
  host::Control chart_title() const { return control("Label6"); }

  // Shared state. A script can set any attribute of the window, so each is read through one
  // conversion that names it and the kind or range it needs: a TypeError or ValueError such as
  // "fdefault must be a whole number from 1 to 2147483647, not 19.0".

  // An attribute; one that is missing raises an AttributeError that names it.
  py::object attr(const char* name) const;
  // Whether the input format `flag` equals `value` as the interpreter compares them (1.0, True and
  // np.array([1]) equal 1); an array of several values, or of none, equals neither format number.
  bool flag_is(int value) const;
  void set_flag(int value) const { py::setattr(self_, "flag", py::int_(value)); }
  int fdefault() const;  // the number of conversion levels, 1 or more
  void set_fdefault(int value) const { py::setattr(self_, "fdefault", py::int_(value)); }
  std::string current_method() const;
  void set_current_method(const std::string& code) const {
    py::setattr(self_, "current_method", py::str(code));
  }
  // filepathdict: the path of a listed file name, and whether it has one.
  std::string file_path(const std::string& name) const;
  bool has_file_path(const std::string& name) const;
  void set_file_path(const std::string& name, const std::string& path) const;
  // A list attribute that is read: any sequence but a text ("CvCurve1 must be a list of curves,
  // not int"); `items` names what it holds.
  py::object sequence_attr(const char* name, const char* items) const;
  // A list attribute that the tool changes in place, which must be a list.
  py::list list_attr(const char* name, const char* items) const;
  // A list of texts: fileArr, fileArr2.
  std::vector<std::string> texts_attr(const char* name) const;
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
