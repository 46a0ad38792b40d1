#include "interop/stdlib.hpp"

namespace kinvera::interop {

void shuffle(py::list list) {
  py::module_::import("random").attr("shuffle")(list);
}

void copy_file(const std::string& source, const std::string& target) {
  py::module_::import("shutil").attr("copy")(source, target);
}

void open_with_default_application(const std::string& path) {
  try {
    py::module_::import("os").attr("startfile")(path);
  } catch (py::error_already_set&) {
    py::list command;
    command.append("xdg-open");
    command.append(path);
    py::module_::import("subprocess").attr("Popen")(command);
  }
}

}  // namespace kinvera::interop
