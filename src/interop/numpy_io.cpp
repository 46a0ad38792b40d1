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

NumberRows load_number_rows(const std::string& path, int skip_rows, std::optional<char> delimiter) {
  static py::handle loadtxt = py::object(py::module_::import("numpy").attr("loadtxt")).release();
  py::object separator = delimiter ? py::object(py::str(std::string(1, *delimiter))) : py::none();
  py::object table =
      loadtxt(path, py::arg("skiprows") = skip_rows, py::arg("delimiter") = separator,
              py::arg("encoding") = "latin1", py::arg("ndmin") = 2);
  DoubleArray array = DoubleArray::ensure(table);
  if (!array) throw py::error_already_set();
  if (array.ndim() != 2) throw std::logic_error("loadtxt gave no two-dimensional table");
  return NumberRows(std::move(array));
}

}  // namespace kinvera::interop
