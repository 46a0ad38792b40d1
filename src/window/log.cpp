#include "window/log.hpp"

namespace kinvera::window {
namespace {

// A NUL (of a path a script handed in) shown as "\x00": where the host writes the line, it would
// cut it short.
std::string line_of(std::string text) {
  for (size_t at = text.find('\0'); at != std::string::npos; at = text.find('\0', at)) {
    text.replace(at, 1, "\\x00");
  }
  return text;
}

}  // namespace

void log_ok(const MainWindow& window, const std::string& text) {
  window.form().log_ok(line_of(text));
}

void log_error(const MainWindow& window, const std::string& text) {
  py::object self = window.self();
  if (py::hasattr(self, "log_error")) {
    self.attr("log_error")(line_of(text));
  } else {
    py::print(line_of(text), py::arg("file") = py::module_::import("sys").attr("stderr"));
  }
}

}  // namespace kinvera::window
