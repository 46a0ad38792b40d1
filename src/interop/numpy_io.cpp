/*
 * Runs numpy.loadtxt over text held in memory and keeps the result as a table of doubles. The text
 * comes either as a file's bytes, wrapped in a text stream, or as separate lines put in a list;
 * both ways end in number_rows, which accepts only two dimensions. Latin-1 gives every byte a
 * character, so decoding never fails on an odd byte.
 */
#include "interop/numpy_io.hpp"

#include <sstream>
#include <stdexcept>

namespace kinvera::interop {

std::vector<double> NumberRows::column(size_t index) const {
  if (index >= columns()) throw std::logic_error("column beyond the table");
  // unchecked drops the bounds checks on each access, so the index test above must come first.
  auto view = table_.unchecked<2>();
  std::vector<double> values(rows());
  const auto c = static_cast<py::ssize_t>(index);
  for (py::ssize_t r = 0; r < view.shape(0); ++r) values[static_cast<size_t>(r)] = view(r, c);
  return values;
}

namespace {

py::handle loadtxt() {
  static py::handle function = py::object(py::module_::import("numpy").attr("loadtxt")).release();
  return function;
}

py::object separator(std::optional<char> delimiter) {
  // None makes loadtxt split at whitespace. A delimiter must be ASCII, as py::str reads the single
  // byte as UTF-8.
  return delimiter ? py::object(py::str(std::string(1, *delimiter))) : py::none();
}

NumberRows number_rows(const py::object& table) {
  DoubleArray array = DoubleArray::ensure(table);
  if (!array) throw py::error_already_set();
  // Both loadtxt calls pass ndmin=2, so a single line "1 2 3" gives a 1 by 3 table, not a flat
  // array of 3.
  if (array.ndim() != 2) throw std::logic_error("loadtxt gave no two-dimensional table");
  return NumberRows(std::move(array));
}

}  // namespace

FileBytes FileBytes::read(std::istream& file, std::optional<size_t> size_then) {
  if (!size_then) {
    std::ostringstream all;
    all << file.rdbuf();
    return FileBytes(py::bytes(std::move(all).str()));
  }
  const size_t size = *size_then;
  // The bytes object is allocated unfilled and read into directly, which is allowed only while no
  // other code has seen it.
  PyObject* object = PyBytes_FromStringAndSize(nullptr, static_cast<py::ssize_t>(size));
  if (!object) throw py::error_already_set();
  auto bytes = py::reinterpret_steal<py::bytes>(object);
  file.read(PyBytes_AS_STRING(object), static_cast<std::streamsize>(size));
  // With size 100 and 60 bytes read, the first 60 are copied to a new object before the old one is
  // let go.
  const auto got = static_cast<size_t>(file.gcount());
  // A file cut short since its size was taken holds what could be read.
  if (got < size) bytes = py::bytes(PyBytes_AS_STRING(object), got);
  return FileBytes(std::move(bytes));
}

// The view points into the bytes object and is valid only while something holds that object.
std::string_view FileBytes::view() const {
  return {PyBytes_AS_STRING(bytes_.ptr()), static_cast<size_t>(PyBytes_GET_SIZE(bytes_.ptr()))};
}

NumberRows load_number_rows(const FileBytes& bytes, int skip_rows, std::optional<char> delimiter) {
  static const py::handle io = py::module_::import("io").release();
  // BytesIO shares the bytes it is given; the wrapper decodes a chunk at a time.
  const py::object lines =
      io.attr("TextIOWrapper")(io.attr("BytesIO")(bytes.bytes_), py::arg("encoding") = "latin1");
  return number_rows(loadtxt()(lines, py::arg("skiprows") = skip_rows,
                               py::arg("delimiter") = separator(delimiter), py::arg("ndmin") = 2));
}

NumberRows load_number_rows(std::span<const std::string_view> lines,
                            std::optional<char> delimiter) {
  // No lines, no rows: loadtxt would only warn that it got no data.
  if (lines.empty()) return NumberRows(DoubleArray(std::vector<py::ssize_t>{0, 0}));
  // The list starts with empty slots, so no Python code may use it until the loop has filled them.
  py::list texts(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    PyObject* text =
        PyUnicode_DecodeLatin1(lines[i].data(), static_cast<py::ssize_t>(lines[i].size()), nullptr);
    if (!text) throw py::error_already_set();
    // PyList_SET_ITEM takes over the reference to text, so it must not be released here.
    PyList_SET_ITEM(texts.ptr(), static_cast<py::ssize_t>(i), text);
  }
  return number_rows(
      loadtxt()(texts, py::arg("delimiter") = separator(delimiter), py::arg("ndmin") = 2));
}

}  // namespace kinvera::interop
