#include "window/main_window.hpp"

#include <climits>

namespace kinvera::window {

py::object MainWindow::attr(const char* name) const {
  if (std::optional<py::object> value = interop::attribute_if_any(self_, name)) return *value;
  throw py::attribute_error(std::string(name) + " is missing from the window");
}

bool MainWindow::flag_is(int value) const {
  return interop::compares_equal(attr("flag"), value);
}

int MainWindow::fdefault() const {
  return static_cast<int>(interop::to_whole_in(attr("fdefault"), "fdefault", 1, INT_MAX));
}

std::string MainWindow::current_method() const {
  return interop::to_text(attr("current_method"), "current_method");
}

namespace {

py::dict paths_of(const MainWindow& window) {
  const py::object paths = window.attr("filepathdict");
  if (!PyDict_Check(paths.ptr())) {
    throw py::type_error("filepathdict must be a dict of file names to paths, not " +
                         interop::type_name(paths));
  }
  return py::reinterpret_borrow<py::dict>(paths);
}

}  // namespace

bool MainWindow::has_file_path(const std::string& name) const {
  return paths_of(*this).contains(py::str(name));
}

std::string MainWindow::file_path(const std::string& name) const {
  const py::dict paths = paths_of(*this);
  const py::str key(name);
  if (!paths.contains(key)) {
    throw py::value_error("filepathdict has no path for the test file '" + name + "'");
  }
  return interop::to_text(paths[key], "filepathdict['" + name + "']");
}

void MainWindow::set_file_path(const std::string& name, const std::string& path) const {
  paths_of(*this)[py::str(name)] = py::str(path);
}

py::object MainWindow::sequence_attr(const char* name, const char* items) const {
  py::object values = attr(name);
  interop::require_list(values, name, items);
  return values;
}

py::list MainWindow::list_attr(const char* name, const char* items) const {
  return interop::require_own_list(attr(name), name, items);
}

std::vector<std::string> MainWindow::texts_attr(const char* name) const {
  return interop::to_texts(attr(name), name);
}

void MainWindow::attach_mouse_move() const {
  control("PaintBox1").set_handler("OnMouseMove", self_.attr("ShowPoint"));
}

void MainWindow::detach_mouse_move() const {
  control("PaintBox1").set_handler("OnMouseMove", py::none());
}

void MainWindow::attach_check_handlers() const {
  host::TreeView view = tree();
  view.set_handler("OnCheckStateChanged", self_.attr("OnCheckChanged"));
  view.set_handler("OnCheckStateChanging", self_.attr("OnCheckChanging"));
}

void MainWindow::detach_check_handlers() const {
  host::TreeView view = tree();
  view.set_handler("OnCheckStateChanged", py::none());
  view.set_handler("OnCheckStateChanging", py::none());
}

void MainWindow::refresh_chart() const {
  control("PaintBox1").refresh();
  control("PaintBox2").refresh();
}

std::string MainWindow::lang(const std::string& text) const {
  return interop::text_of(self_.attr("GetLang")(text));
}

}  // namespace kinvera::window
