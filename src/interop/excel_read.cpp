#include "interop/excel_read.hpp"

#include <array>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace kinvera::interop {
namespace {

// The compound-document signature that starts every binary .xls workbook.
bool is_binary_workbook(const std::string& path) {
  constexpr std::array<unsigned char, 8> kSignature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::ifstream file(path, std::ios::binary);
  std::array<char, 8> head{};
  if (!file.read(head.data(), head.size())) return false;
  for (size_t i = 0; i < head.size(); ++i) {
    if (static_cast<unsigned char>(head[i]) != kSignature[i]) return false;
  }
  return true;
}

bool is_empty_text(py::handle cell) {
  return py::isinstance<py::str>(cell) && py::len(cell) == 0;
}

py::object library(const char* module, const char* name) {
  return py::module_::import(module).attr(name);
}

// xlrd's cell types that pandas' own xlrd reader changes: dates become datetimes, error cells NaN
// and truth values bools. (It also makes whole numbers ints, which reads the same here.)
enum CellType { kDate = 3, kBoolean = 4, kError = 5 };

py::object pandas_cell(py::handle value, int type, int datemode, py::handle xldate) {
  switch (type) {
    case kDate:
      try {
        return xldate.attr("xldate_as_datetime")(value, datemode);
      } catch (py::error_already_set&) {
        return py::reinterpret_borrow<py::object>(value);
      }
    case kBoolean:
      return py::bool_(value.cast<double>() != 0);
    case kError:
      return py::float_(std::nan(""));
    default:
      return py::reinterpret_borrow<py::object>(value);
  }
}

// The rows of a binary workbook's sheet, shaped as pandas shapes the rows of an .xlsx sheet:
// trailing empty cells and rows trimmed, then every row padded to the widest.
py::list binary_sheet_rows(const std::string& path, int sheet_index) {
  py::module_ xlrd = py::module_::import("xlrd");
  py::object book = xlrd.attr("open_workbook")(path, py::arg("on_demand") = true);
  try {
    const auto sheets = book.attr("nsheets").cast<size_t>();
    if (static_cast<size_t>(sheet_index) >= sheets) throw MissingSheet(sheets);
    py::object sheet = book.attr("sheet_by_index")(sheet_index);
    const int datemode = book.attr("datemode").cast<int>();
    py::object xldate = xlrd.attr("xldate");
    py::object row_values = sheet.attr("row_values");
    py::object row_types = sheet.attr("row_types");
    std::vector<py::list> rows;
    size_t last_with_data = 0;
    size_t width = 0;
    const auto nrows = sheet.attr("nrows").cast<size_t>();
    for (size_t r = 0; r < nrows; ++r) {
      py::list row = row_values(r);
      py::sequence types = row_types(r);
      for (size_t c = 0; c < py::len(row); ++c) {
        const int type = types[c].cast<int>();
        if (type == kDate || type == kBoolean || type == kError) {
          row[c] = pandas_cell(row[c], type, datemode, xldate);
        }
      }
      while (py::len(row) > 0 && is_empty_text(row[py::len(row) - 1])) row.attr("pop")();
      if (py::len(row) > 0) last_with_data = r + 1;
      width = std::max(width, py::len(row));
      rows.push_back(std::move(row));
    }
    book.attr("release_resources")();
    const py::str empty("");
    py::list trimmed;
    for (size_t r = 0; r < last_with_data; ++r) {
      while (py::len(rows[r]) < width) rows[r].append(empty);
      trimmed.append(rows[r]);
    }
    return trimmed;
  } catch (...) {
    book.attr("release_resources")();
    throw;
  }
}

py::object read_frame(const std::string& path, int sheet_index, int skip_rows, int header) {
  if (!is_binary_workbook(path)) {
    // What read_excel does, with the sheets counted first.
    py::object book = library("pandas", "ExcelFile")(path);
    try {
      const size_t sheets = py::len(book.attr("sheet_names"));
      if (static_cast<size_t>(sheet_index) >= sheets) throw MissingSheet(sheets);
      py::object frame =
          book.attr("parse")(py::arg("sheet_name") = sheet_index, py::arg("skiprows") = skip_rows,
                             py::arg("header") = header);
      book.attr("close")();
      return frame;
    } catch (...) {
      book.attr("close")();
      throw;
    }
  }
  py::list rows = binary_sheet_rows(path, sheet_index);
  // The same row parser that read_excel puts every sheet through.
  py::object parser = library("pandas.io.parsers", "TextParser")(
      rows, py::arg("header") = header, py::arg("skiprows") = skip_rows,
      py::arg("skip_blank_lines") = false);
  return parser.attr("read")();
}

// A cell that pandas left as an object counts as a number when it converts to one and is not text
// or a truth value.
bool is_number_cell(py::handle cell) {
  static py::handle numpy_bool = py::object(py::module_::import("numpy").attr("bool_")).release();
  if (py::isinstance<py::str>(cell) || py::isinstance<py::bytes>(cell)) return false;
  if (py::isinstance<py::bool_>(cell) || py::isinstance(cell, numpy_bool)) return false;
  return py::hasattr(cell, "__float__");
}

}  // namespace

std::vector<double> SheetTable::numbers(size_t column) const {
  py::array values = columns_.at(column).attr("to_numpy")();
  const char kind = values.dtype().kind();
  if (kind == 'f' || kind == 'i' || kind == 'u')
    return to_vector(values, "column " + std::to_string(column));
  std::vector<double> numbers;
  numbers.reserve(static_cast<size_t>(values.size()));
  for (py::handle cell : values) {
    if (!is_number_cell(cell)) {
      const auto& title = titles_[column];
      throw std::invalid_argument(
          "row " + std::to_string(first_row_ + numbers.size()) + " of column " +
          (title ? "'" + *title + "'" : std::to_string(column + 1)) + " holds " +
          py::repr(cell).cast<std::string>() + ", not a number");
    }
    numbers.push_back(cell.cast<double>());
  }
  return numbers;
}

SheetTable read_sheet(const std::string& path, int sheet_index, int skip_rows, int header) {
  py::object frame = read_frame(path, sheet_index, skip_rows, header);
  std::vector<std::optional<std::string>> titles;
  std::vector<py::object> columns;
  py::object by_position = frame.attr("iloc");
  py::list names = frame.attr("columns").attr("tolist")();
  for (size_t c = 0; c < py::len(names); ++c) {
    py::handle name = names[c];
    titles.push_back(py::isinstance<py::str>(name) ? std::optional(name.cast<std::string>())
                                                   : std::nullopt);
    columns.push_back(
        by_position[py::make_tuple(py::slice(py::none(), py::none(), py::none()), py::int_(c))]);
  }
  // Sheet rows count from 1: the skipped ones, those down to the titles, the titles.
  const auto first_row = static_cast<size_t>(skip_rows + header + 2);
  return SheetTable(std::move(titles), std::move(columns), first_row);
}

}  // namespace kinvera::interop
