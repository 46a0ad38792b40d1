// Saving the main chart as a picture, and the hex text of a file.
#include <chrono>
#include <cstdio>
#include <memory>

#include "chart/painters.hpp"
#include "interop/canvas.hpp"

namespace kinvera::chart {
namespace {

// Whole seconds since the epoch, toward zero, as the interpreter's int(time.time()).
long long epoch_seconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file for reading bytes; a failure raises the interpreter's OSError for the path
// (FileNotFoundError, PermissionError, ...).
File open_for_reading(const std::string& path) {
#ifdef _WIN32
  py::object text = py::str(path);
  wchar_t* wide = PyUnicode_AsWideCharString(text.ptr(), nullptr);
  if (!wide) throw py::error_already_set();
  File file(_wfopen(wide, L"rb"));
  PyMem_Free(wide);
#else
  File file(std::fopen(path.c_str(), "rb"));
#endif
  if (!file) {
    PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
    throw py::error_already_set();
  }
  return file;
}

}  // namespace

void save_chart_image(const window::MainWindow& window) {
  const std::string name = window.current_method() + "_" + std::to_string(epoch_seconds()) + ".png";
  const py::object path = interop::host::save_file_dialog("save image", "", "*.png", name);
  if (!py::bool_(path)) return;  // cancelled
  interop::PaintBox(window.control("PaintBox1")).save_png(path);
}

std::string file_hex_text(const std::string& path) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const File file = open_for_reading(path);
  std::string hex;
  unsigned char buffer[1 << 16];
  size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    for (size_t i = 0; i < read; ++i) {
      hex.push_back(kDigits[buffer[i] >> 4]);
      hex.push_back(kDigits[buffer[i] & 0xF]);
    }
  }
  if (std::ferror(file.get())) {
    PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
    throw py::error_already_set();
  }
  return hex;
}

}  // namespace kinvera::chart
