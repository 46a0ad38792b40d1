// Workbook sheets as pandas reads them: read_excel for .xlsx, and xlrd's cells put through pandas'
// own row parser for the binary .xls (Debian's pandas refuses Debian's xlrd as an engine).
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "interop/py.hpp"

namespace kinvera::interop {

// One sheet: a title per column and the cells below it.
class SheetTable {
 public:
  SheetTable(std::vector<std::optional<std::string>> titles, std::vector<py::object> columns,
             size_t first_row)
      : titles_(std::move(titles)), columns_(std::move(columns)), first_row_(first_row) {}

  size_t columns() const { return titles_.size(); }
  // The row of the sheet, as a spreadsheet numbers it, that holds the first cells below the titles.
  size_t first_row() const { return first_row_; }
  // The title of a column; nothing when it is not text (a number, a date).
  const std::optional<std::string>& title(size_t column) const { return titles_.at(column); }
  // The cells of a column as numbers; an empty cell is NaN. Throws std::invalid_argument naming
  // the sheet's row and the column for a cell that holds text, a date or a truth value.
  std::vector<double> numbers(size_t column) const;

 private:
  std::vector<std::optional<std::string>> titles_;
  std::vector<py::object> columns_;  // pandas Series, in sheet order
  size_t first_row_;
};

// A workbook with no sheet at the index asked for.
class MissingSheet : public std::invalid_argument {
 public:
  explicit MissingSheet(size_t sheets)
      : std::invalid_argument("the workbook has " + std::to_string(sheets) + " sheets"),
        sheets_(sheets) {}
  size_t sheets() const { return sheets_; }

 private:
  size_t sheets_;
};

// The sheet at `sheet_index` (counted from 0) as pandas.read_excel(path, sheet_name=sheet_index,
// skiprows=skip_rows, header=header) gives it: the first `skip_rows` rows are dropped, the row at
// `header` of the remaining ones holds the titles, the rows below it are data, and trailing empty
// rows and columns are trimmed. The workbook kind comes from the file's content, not its name.
// MissingSheet when the workbook has no such sheet; pandas' or xlrd's errors pass through (not a
// workbook, ...).
SheetTable read_sheet(const std::string& path, int sheet_index, int skip_rows, int header);

}  // namespace kinvera::interop
