#include "interop/numpy_io.hpp"

#include <stdexcept>

namespace kinvera::interop {

std::vector<double> NumberRows::column(size_t index) const {
  if (index >= columns()) throw std::logic_error("column beyond the table");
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
  return delimiter ? py::object(py::str(std::string(1, *delimiter))) : py::none();
}

NumberRows number_rows(const py::object& table) {
  DoubleArray array = DoubleArray::ensure(table);
  if (!array) throw py::error_already_set();
  if (array.ndim() != 2) throw std::logic_error("loadtxt gave no two-dimensional table");
  return NumberRows(std::move(array));
}

}  // namespace

NumberRows load_number_rows(const std::string& path, int skip_rows, std::optional<char> delimiter) {
  return number_rows(loadtxt()(path, py::arg("skiprows") = skip_rows,
                               py::arg("delimiter") = separator(delimiter),
                               py::arg("encoding") = "latin1", py::arg("ndmin") = 2));
}

NumberRows load_number_rows(std::span<const std::string_view> lines,
                            std::optional<char> delimiter) {
  // No lines, no rows: loadtxt would only warn that it got no data.
  if (lines.empty()) return NumberRows(DoubleArray(std::vector<py::ssize_t>{0, 0}));
  py::list texts(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    PyObject* text =
        PyUnicode_DecodeLatin1(lines[i].data(), static_cast<py::ssize_t>(lines[i].size()), nullptr);
    if (!text) throw py::error_already_set();
    PyList_SET_ITEM(texts.ptr(), static_cast<py::ssize_t>(i), text);
  }
  return number_rows(
      loadtxt()(texts, py::arg("delimiter") = separator(delimiter), py::arg("ndmin") = 2));
}

}  // namespace kinvera::interop
