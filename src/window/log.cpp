#include "window/log.hpp"

namespace kinvera::window {

void log_ok(const MainWindow& window, const std::string& text) {
  window.form().log_ok(text);
}

void log_error(const MainWindow& window, const std::string& text) {
  py::object self = window.self();
  if (py::hasattr(self, "log_error")) {
    self.attr("log_error")(text);
  } else {
    py::print(text, py::arg("file") = py::module_::import("sys").attr("stderr"));
  }
}

}  // namespace kinvera::window
