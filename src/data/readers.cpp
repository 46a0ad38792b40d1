#include "data/readers.hpp"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "data/readers_text.hpp"
#include "interop/excel_read.hpp"
#include "interop/numpy_io.hpp"

namespace kinvera::data {
namespace {

constexpr double kCelsiusToKelvin = 273.15;
constexpr size_t kMinimumRows = 2;

enum class StandardForm { Text, Workbook };

std::string describe_rows(size_t rows) {
  return rows == 1 ? "1 data row" : std::to_string(rows) + " data rows";
}

void require_rows(size_t rows) {
  if (rows < kMinimumRows) {
    throw std::invalid_argument("it has " + describe_rows(rows) + "; at least " +
                                std::to_string(kMinimumRows) + " are needed");
  }
}

std::vector<double> to_kelvin(std::vector<double> celsius) {
  for (double& v : celsius) v += kCelsiusToKelvin;
  return celsius;
}

// The number rows of a text file below its first `skipped` lines, and the line of each.
struct TextRows {
  interop::NumberRows numbers;
  numerics::RowOrigin origin;
};

// The rows of a text file, from the bytes read of it. loadtxt parses them as they stand, which
// costs least, unless a line of blanks among the rows is one it would take for a row.
TextRows load_text_rows(const interop::FileBytes& file, int skipped,
                        std::optional<char> delimiter) {
  const auto lines = static_cast<size_t>(skipped);
  const std::string_view bytes = file.view();
  try {
    interop::NumberRows numbers =
        loadtxt_reads_lines_as_they_stand(bytes, lines, delimiter)
            ? interop::load_number_rows(file, skipped, delimiter)
            : interop::load_number_rows(data_lines(bytes, lines, delimiter), delimiter);
    return {std::move(numbers), data_line_origin(bytes, lines, delimiter)};
  } catch (const py::error_already_set& error) {
    if (!error.matches(PyExc_ValueError)) throw;
    // Say which line numpy stopped at, and what stands there.
    const std::optional<std::string> why = unreadable_line(bytes, lines, delimiter);
    if (!why) throw;
    throw std::invalid_argument(*why);
  }
}

// A text file's bytes; one that is gone is told so here. A spreadsheet's "Unicode text" is
// UTF-16, which no text reader here reads: it is named as such, with what to do.
interop::FileBytes text_file_bytes(const std::string& path) {
  OpenFile file = open_file(path);
  interop::FileBytes bytes = interop::FileBytes::read(file.stream, file.size);
  const std::string_view mark = bytes.view().substr(0, 2);
  if (mark == "\xFF\xFE" || mark == "\xFE\xFF") {
    throw std::invalid_argument(
        "it is a UTF-16 text file, as a spreadsheet saves \"Unicode text\"; save it as UTF-8 "
        "text");
  }
  return bytes;
}

// A column as a message names it, with its title where it has one: "column 3 ('Mass loss (%)')".
std::string column_name(size_t column, const std::string& quoted_title) {
  const std::string name = "column " + std::to_string(column + 1);
  return quoted_title.empty() ? name : name + " " + quoted_title;
}

// Temperature, time and mass from columns of a number table; the mass column's title quoted.
FileColumns take_columns(TextRows rows, size_t temp, size_t time, size_t loss,
                         const std::string& loss_title = {}) {
  const interop::NumberRows& numbers = rows.numbers;
  require_rows(numbers.rows());
  for (const size_t column : {temp, time, loss}) {
    if (column >= numbers.columns()) {
      throw std::invalid_argument("its rows have " + std::to_string(numbers.columns()) +
                                  " fields, and column " + std::to_string(column + 1) +
                                  " is needed");
    }
  }
  return {to_kelvin(numbers.column(temp)), numbers.column(time), numbers.column(loss),
          std::move(rows.origin), column_name(loss, loss_title)};
}

// A workbook's sheet; a workbook that is gone is told so as a text file is.
interop::SheetTable read_sheet(const std::string& path, int sheet_index, int skip_rows,
                               int header) {
  require_opens(path);
  return interop::read_sheet(path, sheet_index, skip_rows, header);
}

FileColumns take_columns(const interop::SheetTable& sheet, size_t temp, size_t time, size_t loss) {
  const std::optional<std::string>& loss_title = sheet.title(loss);
  FileColumns columns{to_kelvin(sheet.numbers(temp)), sheet.numbers(time), sheet.numbers(loss),
                      numerics::RowOrigin::sheet_rows(sheet.first_row()),
                      column_name(loss, loss_title ? "'" + *loss_title + "'" : "")};
  require_rows(columns.T.size());
  return columns;
}

std::optional<StandardForm> standard_form(const std::string& path) {
  const std::string extension = lower_ascii(extension_of(path));
  if (extension == ".txt" || extension == ".csv") return StandardForm::Text;
  if (extension == ".xlsx" || extension == ".xls") return StandardForm::Workbook;
  // A name such as run.txt.bak: the four substrings of the file name, in this order.
  const std::string_view name = file_name_of(path);
  constexpr std::array<std::pair<std::string_view, StandardForm>, 4> kSubstrings{{
      {".txt", StandardForm::Text},
      {".csv", StandardForm::Text},
      {".xlsx", StandardForm::Workbook},
      {".xls", StandardForm::Workbook},
  }};
  for (const auto& [text, form] : kSubstrings) {
    if (name.find(text) != std::string_view::npos) return form;
  }
  return std::nullopt;
}

// Title line and number rows. The separator is the one the first data line uses; blank lines
// below the titles are passed over, as they are between the rows.
FileColumns read_standard_text(const std::string& path) {
  const interop::FileBytes file = text_file_bytes(path);
  const std::string_view bytes = file.view();
  const TitledRows text = title_and_first_row(bytes);
  std::optional<char> delimiter;
  if (text.first_row.find(',') != std::string::npos) {
    delimiter = ',';
  } else if (text.first_row.find(';') != std::string::npos) {
    delimiter = ';';
  }
  // The keywords are checked before the rows are read, so a file without them fails on that.
  plan_columns(text, delimiter, 0);
  TextRows rows = load_text_rows(file, 1, delimiter);
  try {
    const ColumnPlan plan = plan_columns(text, delimiter, rows.numbers.columns(), bytes);
    return take_columns(std::move(rows), plan.temp, plan.time, plan.loss, plan.loss_title);
  } catch (const UnalignedTitles& unaligned) {
    throw UnknownForm(unaligned.what(), path + ": " + unaligned.what());
  }
}

// Every column titled by a keyword; the first keyword of a title says what the column holds.
FileColumns read_standard_workbook(const std::string& path) {
  const interop::SheetTable sheet = read_sheet(path, 0, 0, 0);
  std::array<std::optional<size_t>, 3> found;  // time, temp, loss
  for (size_t c = 0; c < sheet.columns(); ++c) {
    const auto& title = sheet.title(c);
    if (!title) {
      throw std::invalid_argument("the title of its column " + std::to_string(c + 1) +
                                  " is not text");
    }
    const std::vector<KeywordMatch> matches = find_keywords(*title);
    if (matches.empty()) {
      throw std::invalid_argument("its column " + std::to_string(c + 1) + " ('" + *title +
                                  "') is titled by none of Time, Temp and loss");
    }
    auto& slot = found[static_cast<size_t>(matches.front().quantity)];
    if (!slot) slot = c;
  }
  constexpr std::array<const char*, 3> kNames{"Time", "Temp", "loss"};
  for (size_t q = 0; q < found.size(); ++q) {
    if (!found[q]) {
      throw std::invalid_argument(std::string("no column of its first sheet is titled ") +
                                  kNames[q]);
    }
  }
  return take_columns(sheet, *found[1], *found[0], *found[2]);
}

size_t titled_column(const interop::SheetTable& sheet, const std::string& title) {
  for (size_t c = 0; c < sheet.columns(); ++c) {
    if (sheet.title(c) == title) return c;
  }
  throw std::invalid_argument("its second sheet has no column titled '" + title +
                              "' in its third row");
}

FileColumns read_fixed_workbook(const std::string& path) {
  constexpr int kRunSheet = 1;
  const interop::SheetTable sheet = [&] {
    try {
      return read_sheet(path, kRunSheet, 1, 1);
    } catch (const interop::MissingSheet& missing) {
      const size_t sheets = missing.sheets();
      throw std::invalid_argument(
          "it is not a workbook of the fixed format, which holds its run on a second sheet: it "
          "has only " +
          std::to_string(sheets) + (sheets == 1 ? " sheet" : " sheets"));
    }
  }();
  return take_columns(sheet, titled_column(sheet, "\u00b0C"), titled_column(sheet, "min"),
                      titled_column(sheet, "%"));
}

// The text layouts, by the marker in the first line.
struct TextLayout {
  const char* marker;
  int skipped_lines;
  size_t temp;
  size_t time;
  size_t loss;
};
constexpr std::array<TextLayout, 3> kTextLayouts{{
    {"Filename", 85, 1, 0, 3},
    {"EXPORTTYPE", 35, 0, 1, 2},
    {"#FILE", 30, 0, 1, 2},
}};

FileColumns read_fixed_text(const std::string& path) {
  const interop::FileBytes file = text_file_bytes(path);
  const std::string first_line = first_lines(file.view(), 1)[0];
  for (const TextLayout& layout : kTextLayouts) {
    if (first_line.find(layout.marker) == std::string::npos) continue;
    return take_columns(load_text_rows(file, layout.skipped_lines, std::nullopt), layout.temp,
                        layout.time, layout.loss);
  }
  throw UnknownForm("its first line holds none of the markers Filename, EXPORTTYPE and #FILE",
                    path + " not belong to fixed file pattern");
}

}  // namespace

FileColumns read_standard_columns(const std::string& path) {
  const std::optional<StandardForm> form = standard_form(path);
  if (!form) {
    throw UnknownForm("the standard format reads .txt, .csv, .xlsx and .xls files",
                      "Incorrect format");
  }
  return *form == StandardForm::Text ? read_standard_text(path) : read_standard_workbook(path);
}

FileColumns read_fixed_columns(const std::string& path) {
  const std::string extension = lower_ascii(extension_of(path));
  if (extension == ".csv") {
    return take_columns(load_text_rows(text_file_bytes(path), 35, ','), 0, 1, 3);
  }
  if (extension == ".xls" || extension == ".xlsx") return read_fixed_workbook(path);
  if (extension == ".txt") return read_fixed_text(path);
  throw UnknownForm("the fixed format reads .csv, .txt, .xls and .xlsx files", "");
}

double read_sample_weight(const std::string& path, const FileColumns& columns) {
  return sample_mass_in(file_bytes(path), columns.mass_column);
}

}  // namespace kinvera::data
