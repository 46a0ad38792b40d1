/*
 * Reaches the interpreter's own modules for shuffling, copying and opening files. The copy goes
 * through save_whole, which supplies the scratch path and the final rename.
 */
#include "interop/stdlib.hpp"

#include "interop/whole_file.hpp"

namespace kinvera::interop {

void shuffle(py::list list) {
  py::module_::import("random").attr("shuffle")(list);
}

void copy_into(const std::string& source, const std::string& folder, const std::string& kind) {
  const py::object os_path = py::module_::import("os").attr("path");
  // Always into the folder, never onto a file that stands in its place, as shutil.copy would.
  const std::string file = py::str(os_path.attr("join")(folder, os_path.attr("basename")(source)));
  try {
    save_whole(file, [&](py::object scratch) {
      py::module_::import("shutil").attr("copy")(source, scratch);
    });
  } catch (py::error_already_set& error) {
    // save_whole has already put the target's name in place of the scratch name, so a filename
    // equal to `file` marks a failure on the writing side. An error naming the source fails this
    // test and is rethrown unchanged.
    const py::object about = py::getattr(error.value(), "filename", py::none());
    if (error.matches(PyExc_OSError) && py::isinstance<py::str>(about) &&
        about.cast<std::string>() == file) {
      raise_told_os_error(error, kind, file);
    }
    throw;
  }
}

void open_with_default_application(const std::string& path) {
  try {
    // os.startfile exists on Windows; elsewhere the lookup itself raises AttributeError, which
    // leads to the fallback.
    py::module_::import("os").attr("startfile")(path);
  } catch (py::error_already_set&) {
    py::list command;
    command.append("xdg-open");
    command.append(path);
    py::module_::import("subprocess").attr("Popen")(command);
  }
}

}  // namespace kinvera::interop
