// openpyxl, the workbook library of the reports: workbooks, sheets, cells, fonts and pictures.
// Cells are named as a spreadsheet names them ("A1", "AA17"); a text stays a text cell whatever it
// reads like, and a number is a number cell.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "interop/py.hpp"

namespace kinvera::interop::openpyxl {

// Column letters of a zero-based column offset: 0 "A", 25 "Z", 26 "AA", 27 "AB", 701 "ZZ",
// 702 "AAA". Throws std::logic_error for a negative offset.
std::string column_letters(int offset);
// "A1" style address of a zero-based column offset and a one-based row.
std::string cell_address(int offset, int row);

// Font(name=, size=, bold=, color=); no colour keeps the workbook's default.
struct FontSpec {
  const char* name;
  double size;
  bool bold;
  const char* color = nullptr;  // "FF0000"
};

using CellValue = std::variant<std::string, double>;

// A PNG picture read into memory once, so that the workbook holds the very figure that was read
// even when the file is replaced before the workbook is saved.
class Image {
 public:
  // Raises the interpreter's FileNotFoundError when the file is missing.
  static Image load(const std::string& path);
  void set_size(double width, double height);
  py::object object() const { return image_; }

 private:
  explicit Image(py::object image) : image_(std::move(image)) {}
  py::object image_;
};

class Sheet {
 public:
  explicit Sheet(py::object sheet) : sheet_(std::move(sheet)) {}
  // A sheet given as an argument, checked: a TypeError names the argument when it is none.
  static Sheet handed(py::object sheet, const std::string& name);

  void set_title(const std::string& title) const;

  void set(std::string_view address, const std::string& text) const;
  void set(std::string_view address, const char* text) const { set(address, std::string(text)); }
  void set(std::string_view address, double number) const;
  void set(std::string_view address, const CellValue& value) const;
  void set_font(std::string_view address, const FontSpec& font) const;

  // Appends one row below the last filled row, as openpyxl's append does.
  void append(const std::vector<CellValue>& row) const;
  void add_image(const Image& image, const std::string& anchor) const;

 private:
  py::object cell(std::string_view address) const;
  py::object sheet_;
};

class Workbook {
 public:
  Workbook();
  Sheet active() const;
  Sheet create_sheet(const std::string& title) const;

  // Writes the workbook under a temporary name in the target's folder and then renames it onto
  // `path`, so that a save that fails part-way leaves an earlier workbook of that name whole and
  // no temporary file behind.
  void save(const std::string& path) const;

 private:
  py::object book_;
};

}  // namespace kinvera::interop::openpyxl
