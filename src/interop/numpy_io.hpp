// numpy's loadtxt, for the number rows of the text test files.
#pragma once

#include <optional>
#include <string>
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
// lines after the first `skip_rows`, with text from "#" on ignored and empty lines skipped; fields
// split at `delimiter`, or at runs of blanks and tabs when there is none. numpy's ValueError or
// OSError passes through for a file that cannot be read or a field that is not a number.
NumberRows load_number_rows(const std::string& path, int skip_rows, std::optional<char> delimiter);

}  // namespace kinvera::interop
