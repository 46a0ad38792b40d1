#include "interop/openpyxl.hpp"

#include <stdexcept>
#include <vector>

#include "interop/whole_file.hpp"

namespace kinvera::interop::openpyxl {
namespace {

py::object library(const char* module, const char* name) {
  return py::module_::import(module).attr(name);
}

// A text that openpyxl would not store as a plain text: a formula ("=...") or an error code
// ("#N/A", "#DIV/0!", ...).
bool needs_text_type(const std::string& text) {
  return (text.size() > 1 && text.front() == '=') || (!text.empty() && text.front() == '#');
}

void keep_as_text(py::handle cell) {
  py::setattr(cell, "data_type", py::str("s"));
}

py::object python_value(const CellValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return py::str(*text);
  return py::float_(std::get<double>(value));
}

// Row and one-based column of an "A1" style address.
std::pair<int, int> parse_address(std::string_view address) {
  int column = 0;
  size_t i = 0;
  for (; i < address.size() && address[i] >= 'A' && address[i] <= 'Z'; ++i) {
    column = column * 26 + (address[i] - 'A' + 1);
  }
  int row = 0;
  const size_t digits = i;
  for (; i < address.size() && address[i] >= '0' && address[i] <= '9'; ++i) {
    row = row * 10 + (address[i] - '0');
  }
  if (column == 0 || digits == i || i != address.size() || row == 0) {
    throw std::logic_error("not a cell address: " + std::string(address));
  }
  return {row, column};
}

}  // namespace

std::string column_letters(int offset) {
  if (offset < 0) throw std::logic_error("negative column offset " + std::to_string(offset));
  std::string letters;
  for (int n = offset + 1; n > 0; n = (n - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return letters;
}

std::string cell_address(int offset, int row) {
  return column_letters(offset) + std::to_string(row);
}

Image Image::load(const std::string& path) {
  py::object file = py::module_::import("io").attr("open")(path, "rb");
  py::object data;
  try {
    data = file.attr("read")();
  } catch (...) {
    file.attr("close")();
    throw;
  }
  file.attr("close")();
  py::object buffer = py::module_::import("io").attr("BytesIO")(data);
  return Image(library("openpyxl.drawing.image", "Image")(buffer));
}

void Image::set_size(double width, double height) {
  py::setattr(image_, "width", py::float_(width));
  py::setattr(image_, "height", py::float_(height));
}

Sheet Sheet::handed(py::object sheet, const std::string& name) {
  if (!py::hasattr(sheet, "cell")) {
    throw py::type_error(name + " must be a worksheet, not " + type_name(sheet));
  }
  return Sheet(std::move(sheet));
}

void Sheet::set_title(const std::string& title) const {
  py::setattr(sheet_, "title", py::str(title));
}

py::object Sheet::cell(std::string_view address) const {
  const auto [row, column] = parse_address(address);
  return sheet_.attr("cell")(py::arg("row") = row, py::arg("column") = column);
}

void Sheet::set(std::string_view address, const std::string& text) const {
  py::object target = cell(address);
  py::setattr(target, "value", py::str(text));
  if (needs_text_type(text)) keep_as_text(target);
}

void Sheet::set(std::string_view address, double number) const {
  py::setattr(cell(address), "value", py::float_(number));
}

void Sheet::set(std::string_view address, const CellValue& value) const {
  if (const auto* text = std::get_if<std::string>(&value)) {
    set(address, *text);
  } else {
    set(address, std::get<double>(value));
  }
}

void Sheet::set_font(std::string_view address, const FontSpec& font) const {
  py::object color = font.color ? py::object(py::str(font.color)) : py::object(py::none());
  py::object made =
      library("openpyxl.styles", "Font")(py::arg("name") = font.name, py::arg("size") = font.size,
                                         py::arg("bold") = font.bold, py::arg("color") = color);
  py::setattr(cell(address), "font", made);
}

void Sheet::append(const std::vector<CellValue>& row) const {
  py::list values;
  for (const CellValue& value : row) values.append(python_value(value));
  sheet_.attr("append")(values);
  const int last = sheet_.attr("max_row").cast<int>();
  for (size_t i = 0; i < row.size(); ++i) {
    const auto* text = std::get_if<std::string>(&row[i]);
    if (text && needs_text_type(*text)) {
      keep_as_text(sheet_.attr("cell")(py::arg("row") = last, py::arg("column") = i + 1));
    }
  }
}

void Sheet::add_image(const Image& image, const std::string& anchor) const {
  sheet_.attr("add_image")(image.object(), anchor);
}

Workbook::Workbook() : book_(library("openpyxl", "Workbook")()) {}

Sheet Workbook::active() const {
  return Sheet(book_.attr("active"));
}

Sheet Workbook::create_sheet(const std::string& title) const {
  return Sheet(book_.attr("create_sheet")(title));
}

namespace {

// Closes `file` where the closing may fail once more (the disk is still full): the error of the
// save that failed before says what went wrong, and the scratch file is removed.
void close_after_failure(py::handle file, const char* method) {
  try {
    file.attr(method)();
  } catch (py::error_already_set& error) {
    if (!error.matches(PyExc_Exception)) throw;
  }
}

// A save that fails part way leaves open what openpyxl opened for it: the zip file and the stream
// of the sheet it was writing. Left to the garbage collector, their closing fails again where no
// one can catch it. They are found in the frames of the failed save and closed here.
void close_what_the_save_left_open(const py::error_already_set& error) {
  const py::object archive_type = library("zipfile", "ZipFile");
  const py::object sheet_writer_type = library("openpyxl.worksheet._writer", "WorksheetWriter");
  std::vector<py::object> archives, sheet_writers;
  auto note = [](std::vector<py::object>& seen, py::handle value) {
    for (const py::object& object : seen) {
      if (object.is(value)) return;
    }
    seen.push_back(py::reinterpret_borrow<py::object>(value));
  };
  for (py::object tb = error.trace(); tb && !tb.is_none(); tb = tb.attr("tb_next")) {
    for (const auto& local : py::dict(tb.attr("tb_frame").attr("f_locals"))) {
      if (py::isinstance(local.second, archive_type)) note(archives, local.second);
      if (py::isinstance(local.second, sheet_writer_type)) note(sheet_writers, local.second);
    }
  }
  for (const py::object& writer : sheet_writers) {
    close_after_failure(writer, "close");
    close_after_failure(writer, "cleanup");  // removes the sheet's temporary file
  }
  for (const py::object& archive : archives) close_after_failure(archive, "close");
}

}  // namespace

void Workbook::save(const std::string& path) const {
  save_whole(path, [&](py::object scratch) {
    try {
      book_.attr("save")(scratch);
    } catch (py::error_already_set& error) {
      close_what_the_save_left_open(error);
      throw;
    }
  });
}

}  // namespace kinvera::interop::openpyxl
