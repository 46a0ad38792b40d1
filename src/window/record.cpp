#include "window/record.hpp"

namespace kinvera::window {

void Record::refuse(const char* field) const {
  throw py::type_error(name_ + " must be a " + kind_ + " with a field " + field + ", not " +
                       interop::type_name(object_));
}

py::object Record::get(const char* field) const {
  if (interop::is_numpy_value(object_)) refuse(field);  // a number's `data` is its memory
  if (std::optional<py::object> value = interop::attribute_if_any(object_, field)) return *value;
  refuse(field);
}

void Record::set(const char* field, py::handle value) const {
  if (PyObject_SetAttrString(object_.ptr(), field, value.ptr()) == 0) return;
  if (!PyErr_ExceptionMatches(PyExc_AttributeError) && !PyErr_ExceptionMatches(PyExc_TypeError)) {
    throw py::error_already_set();
  }
  PyErr_Clear();
  refuse(field);
}

std::string entry_name(const std::string& list, size_t index) {
  return list + "[" + std::to_string(index) + "]";
}

}  // namespace kinvera::window
