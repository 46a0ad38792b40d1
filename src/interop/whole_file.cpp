/*
 * Writes to a scratch file in the target's own folder, then renames it over the target, which
 * keeps the rename within one file system. write_whole does this with C++ streams and reports
 * through std::system_error; save_whole does it for Python writers and rewrites errors that name
 * the scratch. The functions after them turn a caught Python error into words for the user and
 * raise it again in one of two forms.
 */
#include "interop/whole_file.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <system_error>
#include <thread>

#if __has_include(<unistd.h>)
#include <unistd.h>  // pathconf
#endif

namespace kinvera::interop {
namespace {

constexpr size_t kCommonNameLimit = 255;  // bytes; Windows counts UTF-16 units, never more

// A token no other save uses at the same time: the thread, a process-wide count and the clock.
std::string unique_token() {
  // The count separates saves within one process; thread and clock make a clash with another
  // process unlikely.
  static std::atomic<unsigned> count{0};
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  const size_t thread = std::hash<std::thread::id>{}(std::this_thread::get_id());
  return std::to_string(thread % 100000) + "-" + std::to_string(count++) + "-" +
         std::to_string(ticks % 1000000);
}

// The error of the last failed call, EIO when the library left none.
std::error_code last_error() {
  // An errno of 0 would make an error code that means success, so EIO stands in for it.
  return std::error_code(errno ? errno : EIO, std::generic_category());
}

void remove_quietly(const std::filesystem::path& path) {
  // The overload with an error code does not throw for a file that is missing or cannot be
  // removed, so the failure being reported is not replaced by this one.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

bool names(py::handle error, const char* attribute, const std::string& path) {
  const py::object value = py::getattr(error, attribute, py::none());
  // The type is tested first because the attribute may be None or bytes, which must count as no
  // match.
  return py::isinstance<py::str>(value) && value.cast<std::string>() == path;
}

// No space left, a quota, or a file-size limit: to the user, all three are a full disk.
bool is_full_disk(int code) {
#ifdef EDQUOT
  if (code == EDQUOT) return true;
#endif
  return code == ENOSPC || code == EFBIG;
}

// lxml's error for a write that the file refused ("IO_WRITE"); openpyxl writes its sheets
// through lxml.
bool is_refused_write(py::handle value) {
  // Recognised by module, class name and text, which spares an import of lxml here.
  const py::handle type = py::type::handle_of(value);
  const std::string module = py::str(py::getattr(type, "__module__", py::str("")));
  return module.starts_with("lxml") &&
         py::str(type.attr("__name__")).cast<std::string>() == "SerialisationError" &&
         text_of(value).find("IO_WRITE") != std::string::npos;
}

std::string with_small_initial(std::string text) {
  // Changes ASCII capitals alone; the first byte of a multi-byte UTF-8 character is above 'Z' or
  // negative and stays as it is.
  if (!text.empty() && text.front() >= 'A' && text.front() <= 'Z') text.front() += 'a' - 'A';
  return text;
}

// `size`, or less, so that the text cut there ends on a whole UTF-8 character: the byte after
// the cut is no continuation byte (10xxxxxx).
size_t utf8_boundary(const std::string& text, size_t size) {
  // "aé" is the bytes 61 C3 A9. A cut at 2 would split the é, since byte 2 is A9, so the size
  // drops to 1, where C3 starts a character, and "a" remains.
  while (size > 0 && size < text.size() && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80)
    --size;
  return size;
}

std::string failure_text(const std::string& kind, const std::string& path,
                         const std::string& reason) {
  return kind + " " + path + " could not be written: " + reason;
}

}  // namespace

std::filesystem::path native_path(const std::string& text) {
  // Going through char8_t marks the bytes as UTF-8; a path made from a plain std::string would be
  // read in the system's code page on Windows.
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string path_text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

size_t name_limit(const std::filesystem::path& folder) {
#ifdef _PC_NAME_MAX
  // A target without a folder has an empty parent path, which pathconf cannot look up; "." is the
  // same folder.
  const std::filesystem::path asked = folder.empty() ? std::filesystem::path(".") : folder;
  const long limit = ::pathconf(asked.c_str(), _PC_NAME_MAX);
  // pathconf returns −1 both for an error and for no fixed limit; either way the common limit
  // below is used.
  if (limit > 0) return static_cast<size_t>(limit);
#else
  (void)folder;
#endif
  return kCommonNameLimit;
}

std::string scratch_name(const std::string& file_name, size_t limit) {
  const std::string tail = "." + unique_token() + ".tmp";
  // The extra 1 is the leading dot. With a limit of 255 and a token of 14 bytes the tail takes 19,
  // leaving 235 for the name: 1 + 235 + 19 = 255. The comparison first keeps the unsigned
  // subtraction from wrapping when the limit is small.
  const size_t room = limit > tail.size() + 1 ? limit - tail.size() - 1 : 0;
  return "." + file_name.substr(0, utf8_boundary(file_name, std::min(room, file_name.size()))) +
         tail;
}

void write_whole(const std::filesystem::path& target,
                 const std::function<void(std::ostream&)>& write) {
  const std::filesystem::path scratch =
      target.parent_path() /
      native_path(scratch_name(path_text(target.filename()), name_limit(target.parent_path())));
  auto fail = [&](std::error_code code) {
    // The caller has already taken the code from errno, which this removal may change.
    remove_quietly(scratch);
    throw std::system_error(code, path_text(target));
  };
  // Cleared so that last_error does not report a code left by some earlier call.
  errno = 0;
  std::ofstream out(scratch);
  if (!out) fail(last_error());
  write(out);
  // The stream buffers its output, so a full disk may show up only on flush or close. Both are
  // checked before the rename; otherwise a truncated scratch could replace a good file.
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
  const size_t limit = name_limit(native_path(py::str(folder)));
  const py::object scratch = os_path.attr("join")(folder, scratch_name(name, limit));
  const std::string scratch_text = py::str(scratch);
  try {
    save(scratch);
    // Reached only when `save` returned normally, so an earlier file at the target stays untouched
    // by a failed writer.
    os.attr("replace")(scratch, target);
  } catch (py::error_already_set& error) {
    remove_quietly(native_path(scratch_text));
    const py::object value = error.value();
    // Calls that take two paths may report the scratch as either filename. An error about another
    // file, such as the source of a copy, keeps its own name and passes on.
    if (!error.matches(PyExc_OSError) || !py::isinstance<py::int_>(value.attr("errno")) ||
        !(names(value, "filename", scratch_text) || names(value, "filename2", scratch_text))) {
      throw;
    }
    // OSError(errno, strerror, filename) is the subclass of that errno (FileNotFoundError, ...).
    const py::object same = py::reinterpret_borrow<py::object>(PyExc_OSError)(
        value.attr("errno"), value.attr("strerror"), target);
    // Raised with the type Python chose for the errno; error_already_set then picks up the error
    // just set.
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(same.ptr())), same.ptr());
    throw py::error_already_set();
  } catch (...) {
    remove_quietly(native_path(scratch_text));
    throw;
  }
}

std::string write_failure_reason(const py::error_already_set& error) {
  const py::object value = error.value();
  if (error.matches(PyExc_OSError)) {
    const py::object code = py::getattr(value, "errno", py::none());
    // Tested ahead of strerror so that the system's varying texts for these codes become one
    // phrase.
    if (py::isinstance<py::int_>(code) && is_full_disk(code.cast<int>())) return "the disk is full";
    const py::object reason = py::getattr(value, "strerror", py::none());
    if (py::isinstance<py::str>(reason)) return with_small_initial(reason.cast<std::string>());
  } else if (is_refused_write(value)) {
    return "the disk is full";
  }
  return error_text(error);
}

// The base class's default constructor takes over the interpreter's current error, so one must be
// set at this point.
WriteFailure::WriteFailure(std::string kind, std::string path, std::string reason)
    : kind_(std::move(kind)), path_(std::move(path)), reason_(std::move(reason)) {}

std::string WriteFailure::message() const {
  return failure_text(kind_, path_, reason_);
}

void raise_write_failure(py::error_already_set& error, std::string kind, std::string path) {
  // The reason is worked out before restore(), because reading attributes calls into Python, which
  // should not happen while an error is set.
  std::string reason = write_failure_reason(error);
  error.restore();
  throw WriteFailure(std::move(kind), std::move(path), std::move(reason));
}

void raise_told_os_error(py::error_already_set& error, const std::string& kind,
                         const std::string& path, std::string reason) {
  if (reason.empty()) reason = write_failure_reason(error);
  const py::object value = error.value();
  // The same subclass (FileNotFoundError, ...) made with the text alone, so that the text is what
  // str() shows; the errno is kept.
  const py::object told = py::type::handle_of(value)(failure_text(kind, path, reason));
  // An OSError built from one argument has no errno, so it is set by hand. Building it from errno
  // and text would make str() begin with "[Errno …]".
  told.attr("errno") = value.attr("errno");
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(told.ptr())), told.ptr());
  throw py::error_already_set();
}

}  // namespace kinvera::interop
