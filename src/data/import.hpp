// The import of test files: every action that needs measured data reads the files again through
// it and gets one run per file, in the order of the names.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "interop/py.hpp"
#include "numerics/run.hpp"

namespace kinvera::data {

// Every method and view needs at least this many test files; the import refuses fewer.
inline constexpr size_t kMinimumFiles = 3;

enum class FileFormat {
  Standard,  // three keyword columns (flag 1)
  Fixed,     // instrument export layouts (any other flag)
};

// One test file: its columns by the reader of `format`; a mass column that starts below exp(-5)
// holds the change since the start in the unit of the sample mass, and becomes % of that mass;
// the heating rate is the mean of dT/dt over neighbouring rows (infinite or NaN where the time
// stands still). Throws what the reader throws.
numerics::Run read_test_file(const std::string& path, FileFormat format);

// Reads the files in order and stops at the first that fails: its reason is printed, the host
// shows "read <name> error", and the runs before it are returned. A file of no known form ends the
// import the same way, after the reader's own notice. Throws std::invalid_argument when the first
// file fails, and the interpreter's Exception, before opening any file, for fewer than
// kMinimumFiles names.
std::vector<numerics::Run> import_test_files(std::span<const std::string> names, FileFormat format);

// TGData holds only the numbers of the files. While a RowOrigins lives, every import on its thread
// leaves in it where the rows of each file it read stand in that file, so that a caller of
// ImportTGData can name a row where the user finds it.
class RowOrigins {
 public:
  RowOrigins();
  ~RowOrigins();
  RowOrigins(const RowOrigins&) = delete;
  RowOrigins& operator=(const RowOrigins&) = delete;

  // The origin of file `index` of the latest import, when it was read from `path` into `rows`
  // rows; else rows counted from 1.
  numerics::RowOrigin of(size_t index, const std::string& path, size_t rows) const;

 private:
  friend std::vector<numerics::Run> import_test_files(std::span<const std::string>, FileFormat);
  struct File {
    std::string path;
    size_t rows;
    numerics::RowOrigin origin;
  };
  std::vector<File> files_;
  RowOrigins* outer_;
};

// The window methods: (TGData, 4) for the paths joined by "," or given as a list.
py::tuple import_tgdata(py::object self, py::object names);   // the reader that flag selects
py::tuple import_tgdata1(py::object self, py::object names);  // standard format
py::tuple import_tgdata2(py::object self, py::object names);  // fixed format

}  // namespace kinvera::data
