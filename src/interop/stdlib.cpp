#include "interop/stdlib.hpp"

#include "interop/whole_file.hpp"

namespace kinvera::interop {

void shuffle(py::list list) {
  py::module_::import("random").attr("shuffle")(list);
}

void copy_file(const std::string& source, const std::string& target) {
  const py::object os_path = py::module_::import("os").attr("path");
  // shutil.copy's own rule: into a folder, under the source's name.
  const std::string file =
      py::bool_(os_path.attr("isdir")(target))
          ? py::str(os_path.attr("join")(target, os_path.attr("basename")(source)))
                .cast<std::string>()
          : target;
  save_whole(file, [&](py::object scratch) {
    py::module_::import("shutil").attr("copy")(source, scratch);
  });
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
