// The reading step of the two test-file readers: where a file's temperature, time and mass are,
// for the standard three-column format and for the fixed layouts of instrument exports.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "numerics/row_origin.hpp"

namespace kinvera::data {

// The three columns of one test file: temperature in K (the file's °C plus 273.15), time and
// mass as the file gives them. At least two rows, all three of one length.
struct FileColumns {
  std::vector<double> T;
  std::vector<double> t;
  std::vector<double> G;
  numerics::RowOrigin origin;  // the line or sheet row of each row
  std::string mass_column;     // as a message names it: "column 3 ('Mass loss (%)')"
};

// A file of no form that the reader knows. `notice` is the reader's own message for it, empty
// when it has none; what() says why.
class UnknownForm : public std::invalid_argument {
 public:
  UnknownForm(const std::string& reason, std::string notice)
      : std::invalid_argument(reason), notice_(std::move(notice)) {}
  const std::string& notice() const { return notice_; }

 private:
  std::string notice_;
};

// Standard format: a title line with the keywords Time, Temp and loss over number rows (".txt",
// ".csv"), or a workbook whose first sheet holds exactly the three titled columns (".xlsx",
// ".xls"). The form goes by the file's extension in any letter case, else by those four
// substrings of the file name. Throws UnknownForm, std::invalid_argument or the library's error.
FileColumns read_standard_columns(const std::string& path);

// Fixed layouts: ".csv" comma table, ".xls"/".xlsx" workbook (second sheet, titles °C, min and %),
// and ".txt" files recognised by the marker Filename, EXPORTTYPE or #FILE in the first line; the
// extension in any letter case.
FileColumns read_fixed_columns(const std::string& path);

// The sample mass of a file: the number after the first comma on the first line with
// "SAMPLE MASS". Throws std::invalid_argument when there is none, naming the file's mass column,
// or it is not a positive number.
double read_sample_weight(const std::string& path, const FileColumns& columns);

}  // namespace kinvera::data
