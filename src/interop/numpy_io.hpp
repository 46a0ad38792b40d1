// numpy's loadtxt, for the number rows of the text test files.
#pragma once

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

// numpy.loadtxt(path, skiprows=skip_rows, delimiter=delimiter, encoding="latin1", ndmin=2): the
// file's lines below the first `skip_rows`, read by numpy itself. numpy's ValueError passes through
// as below.
NumberRows load_number_rows(const std::string& path, int skip_rows, std::optional<char> delimiter);

// numpy.loadtxt(lines, delimiter=delimiter, ndmin=2) over the data lines of a file, each given as
// its latin-1 bytes: fields split at `delimiter`, or at runs of blanks and tabs when there is none.
// numpy's ValueError passes through for a field that is not a number or rows of unequal length.
NumberRows load_number_rows(std::span<const std::string_view> lines, std::optional<char> delimiter);

}  // namespace kinvera::interop
