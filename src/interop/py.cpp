#include "interop/py.hpp"

#include <algorithm>

namespace kinvera::interop {

DoubleArray as_double_array(py::handle values) {
  DoubleArray array = DoubleArray::ensure(values);
  if (!array) throw py::error_already_set();
  if (array.ndim() != 1) {
    throw py::value_error("expected a one-dimensional sequence of numbers, got " +
                          std::to_string(array.ndim()) + " dimensions");
  }
  return array;
}

std::vector<double> to_vector(py::handle values) {
  DoubleArray array = as_double_array(values);
  const double* begin = array.data();
  return std::vector<double>(begin, begin + array.size());
}

py::array_t<double> to_array(std::span<const double> values) {
  py::array_t<double> array(static_cast<py::ssize_t>(values.size()));
  std::copy(values.begin(), values.end(), array.mutable_data());
  return array;
}

py::list to_list(std::span<const double> values) {
  py::list list(values.size());
  for (size_t i = 0; i < values.size(); ++i) list[i] = py::float_(values[i]);
  return list;
}

py::list copy_list(py::handle list) {
  PyObject* copy = PySequence_List(list.ptr());
  if (copy == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::list>(copy);
}

void erase_at(py::list list, long index) {
  if (PySequence_DelItem(list.ptr(), index) != 0) throw py::error_already_set();
}

std::string error_text(const std::exception& error) {
  if (const auto* python = dynamic_cast<const py::error_already_set*>(&error)) {
    return py::str(python->type().attr("__name__")).cast<std::string>() + ": " +
           py::str(python->value()).cast<std::string>();
  }
  return error.what();
}

std::string type_name(py::handle object) {
  return py::type::of(object).attr("__name__").cast<std::string>();
}

py::object weak_ref(py::handle object) {
  return py::module_::import("weakref").attr("ref")(object);
}

std::string text_of(py::handle value) {
  return py::str(value).cast<std::string>();
}

}  // namespace kinvera::interop
