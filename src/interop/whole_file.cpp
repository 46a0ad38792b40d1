#include "interop/whole_file.hpp"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <system_error>
#include <thread>

namespace kinvera::interop {
namespace {

// A token no other save uses at the same time: the thread, a process-wide count and the clock.
std::string unique_token() {
  static std::atomic<unsigned> count{0};
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  const size_t thread = std::hash<std::thread::id>{}(std::this_thread::get_id());
  return std::to_string(thread % 100000) + "-" + std::to_string(count++) + "-" +
         std::to_string(ticks % 1000000);
}

// The error of the last failed call, EIO when the library left none.
std::error_code last_error() {
  return std::error_code(errno ? errno : EIO, std::generic_category());
}

void remove_quietly(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

bool names(py::handle error, const char* attribute, const std::string& path) {
  const py::object value = py::getattr(error, attribute, py::none());
  return py::isinstance<py::str>(value) && value.cast<std::string>() == path;
}

}  // namespace

std::filesystem::path native_path(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string path_text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string scratch_name(const std::string& file_name) {
  return "." + file_name + "." + unique_token() + ".tmp";
}

void write_whole(const std::filesystem::path& target,
                 const std::function<void(std::ostream&)>& write) {
  const std::filesystem::path scratch =
      target.parent_path() / native_path(scratch_name(path_text(target.filename())));
  auto fail = [&](std::error_code code) {
    remove_quietly(scratch);
    throw std::system_error(code, path_text(target));
  };
  errno = 0;
  std::ofstream out(scratch);
  if (!out) fail(last_error());
  write(out);
  out.flush();
  if (!out) fail(last_error());
  out.close();
  if (!out) fail(last_error());
  std::error_code renamed;
  std::filesystem::rename(scratch, target, renamed);
  if (renamed) fail(renamed);
}

void save_whole(const std::string& target, const std::function<void(py::object scratch)>& save) {
  const py::module_ os = py::module_::import("os");
  const py::object os_path = os.attr("path");
  const py::object folder = os_path.attr("dirname")(target);
  const std::string name = py::str(os_path.attr("basename")(target));
  const py::object scratch = os_path.attr("join")(folder, scratch_name(name));
  const std::string scratch_text = py::str(scratch);
  try {
    save(scratch);
    os.attr("replace")(scratch, target);
  } catch (py::error_already_set& error) {
    remove_quietly(native_path(scratch_text));
    const py::object value = error.value();
    if (!error.matches(PyExc_OSError) || !py::isinstance<py::int_>(value.attr("errno")) ||
        !(names(value, "filename", scratch_text) || names(value, "filename2", scratch_text))) {
      throw;
    }
    // OSError(errno, strerror, filename) is the subclass of that errno (FileNotFoundError, ...).
    const py::object same = py::reinterpret_borrow<py::object>(PyExc_OSError)(
        value.attr("errno"), value.attr("strerror"), target);
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(same.ptr())), same.ptr());
    throw py::error_already_set();
  } catch (...) {
    remove_quietly(native_path(scratch_text));
    throw;
  }
}

}  // namespace kinvera::interop
