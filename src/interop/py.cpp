#include "interop/py.hpp"

#include <algorithm>

namespace kinvera::interop {
namespace {

// The interpreter's error passed on under the argument's name, as a ValueError or a TypeError.
[[noreturn]] void raise_for(const py::error_already_set& error, const std::string& name,
                            const std::string& what) {
  const std::string text = name + " " + what + ": " + text_of(error.value());
  if (error.matches(PyExc_ValueError) || error.matches(PyExc_OverflowError)) {
    throw py::value_error(text);
  }
  throw py::type_error(text);
}

}  // namespace

DoubleArray as_double_array(py::handle values, const std::string& name) {
  if (values.is_none()) throw py::type_error(name + " is missing");
  DoubleArray array = DoubleArray::ensure(values);
  if (!array) {
    // ensure() drops numpy's reason; asking numpy again gives it.
    try {
      py::module_::import("numpy").attr("asarray")(values, py::arg("dtype") = "float64");
    } catch (const py::error_already_set& error) {
      raise_for(error, name, "must be a sequence of numbers");
    }
    throw py::type_error(name + " must be a sequence of numbers, not " + type_name(values));
  }
  if (array.ndim() != 1) {
    throw py::value_error(name + " must be a one-dimensional sequence of numbers, got " +
                          std::to_string(array.ndim()) + " dimensions");
  }
  return array;
}

double to_number(py::handle value, const std::string& name) {
  if (value.is_none()) throw py::type_error(name + " is missing");
  const py::object number = py::reinterpret_steal<py::object>(PyNumber_Float(value.ptr()));
  if (!number) raise_for(py::error_already_set(), name, "must be a number");
  return PyFloat_AsDouble(number.ptr());
}

long to_whole_number(py::handle value, const std::string& name) {
  if (value.is_none()) throw py::type_error(name + " is missing");
  const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!index) raise_for(py::error_already_set(), name, "must be a whole number");
  const long whole = PyLong_AsLong(index.ptr());
  if (whole == -1 && PyErr_Occurred()) raise_for(py::error_already_set(), name, "is too large");
  return whole;
}

std::vector<double> to_vector(py::handle values, const std::string& name) {
  DoubleArray array = as_double_array(values, name);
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
