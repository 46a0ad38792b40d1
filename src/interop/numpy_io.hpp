// numpy's loadtxt, for the number rows of the text test files.
#pragma once

#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "interop/py.hpp"

namespace kinvera::interop {

// A table of numbers, one row per data line of a file.
class NumberRows {
 public:
  explicit NumberRows(DoubleArray table) : table_(std::move(table)) {}

  size_t rows() const { return static_cast<size_t>(table_.shape(0)); }
  size_t columns() const { return static_cast<size_t>(table_.shape(1)); }
  std::vector<double> column(size_t index) const;  // index < columns()

 private:
  DoubleArray table_;  // two-dimensional, C order
};

// A file's bytes, read once and held as the interpreter's bytes, so that numpy parses them where
// they stand.
class FileBytes {
 public:
  // What `file` holds from where it stands, up to `size` bytes, the file's size when it was
  // opened: a file that another program goes on writing is taken as it stood then. Without a
  // size (a pipe), all that it holds.
  static FileBytes read(std::istream& file, std::optional<size_t> size);

  std::string_view view() const;

 private:
  explicit FileBytes(py::bytes bytes) : bytes_(std::move(bytes)) {}
  friend NumberRows load_number_rows(const FileBytes&, int, std::optional<char>);
  py::bytes bytes_;
};

// numpy.loadtxt over the bytes' lines below the first `skip_rows`, each decoded as latin-1, with
// universal newlines, as loadtxt(path, skiprows=skip_rows, delimiter=delimiter, encoding="latin1",
// ndmin=2) reads a file. numpy's ValueError passes through as below.
NumberRows load_number_rows(const FileBytes& bytes, int skip_rows, std::optional<char> delimiter);

// numpy.loadtxt(lines, delimiter=delimiter, ndmin=2) over the data lines of a file, each given as
// its latin-1 bytes: fields split at `delimiter`, or at runs of blanks and tabs when there is none.
// numpy's ValueError passes through for a field that is not a number or rows of unequal length.
NumberRows load_number_rows(std::span<const std::string_view> lines, std::optional<char> delimiter);

}  // namespace kinvera::interop
