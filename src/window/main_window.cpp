#include "window/main_window.hpp"

namespace kinvera::window {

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
  return py::str(self_.attr("GetLang")(text)).cast<std::string>();
}

}  // namespace kinvera::window
