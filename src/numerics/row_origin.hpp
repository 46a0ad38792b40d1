// Where the rows of a run stand in the file they were read from, so that a message names a row
// where the user finds it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kinvera::numerics {

// The line of a text file as an editor numbers it, or the row of a sheet as a spreadsheet does,
// for each data row (counted from 0). A run that no file gave (TGData handed in by a script)
// counts its rows from 1.
class RowOrigin {
 public:
  RowOrigin() = default;

  // Data row 0 on line `first_line` of a text file; each later row on the next line, past the
  // lines noted by pass_over.
  static RowOrigin text_lines(size_t first_line);
  // Data row 0 in row `first_row` of a sheet, each later row in the next.
  static RowOrigin sheet_rows(size_t first_row);

  // `lines` lines stand just before data row `row` that hold no data (blank lines, comments).
  // Rows are noted in rising order.
  void pass_over(size_t row, size_t lines);

  // The line or sheet row of data row `row`.
  size_t number(size_t row) const;
  // "line 103", "row 101"; "row 100" for data row 99 of a run without a file.
  std::string name(size_t row) const;

 private:
  RowOrigin(const char* unit, size_t first) : unit_(unit), first_(first) {}

  const char* unit_ = "row";
  size_t first_ = 1;
  std::vector<std::pair<size_t, size_t>> passed_;  // (row, lines passed over before it in all)
};

}  // namespace kinvera::numerics
