#include "interop/py.hpp"

#include <algorithm>
#include <climits>
#include <limits>
#include <optional>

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

char dtype_kind(py::handle array) {
  return py::reinterpret_borrow<py::array>(array).dtype().kind();
}

// The UTF-8 of a str, or nothing when it holds surrogates: a file name that the interpreter read
// from the file system in another encoding ("Probe_\udce4.txt").
std::optional<std::string> utf8_of(py::handle text) {
  Py_ssize_t size = 0;
  const char* data = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
  if (data == nullptr) {
    PyErr_Clear();
    return std::nullopt;
  }
  return std::string(data, static_cast<size_t>(size));
}

// Clears an error of the interpreter that the caller answers for itself; one that stops the
// interpreter (KeyboardInterrupt, SystemExit) passes on.
void clear_answered_error() {
  if (!PyErr_ExceptionMatches(PyExc_Exception)) throw py::error_already_set();
  PyErr_Clear();
}

py::object steal_or_raise(PyObject* object) {
  if (object == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(object);
}

// numpy's scalar number type, the base of its ints and floats of every size.
py::handle numpy_number_type() {
  static py::handle type = py::object(py::module_::import("numpy").attr("number")).release();
  return type;
}

// An int, a float or a number of numpy (a bool is an int).
bool is_number(py::handle value) {
  PyObject* object = value.ptr();
  if (PyLong_Check(object) || PyFloat_Check(object)) return true;
  const int numpy = PyObject_IsInstance(object, numpy_number_type().ptr());
  if (numpy < 0) PyErr_Clear();
  return numpy == 1;
}

// Whether a value is a whole number as operator.index() takes one: an int, a bool, a whole number
// of numpy (an array is none, whatever its size).
bool is_whole_kind(py::handle value) {
  return !is_text(value) && !py::isinstance<py::array>(value) && PyIndex_Check(value.ptr());
}

// The value of a whole number that fits 64 bits; nothing for another kind or a larger number.
std::optional<long long> whole_of(py::handle value) {
  if (!is_whole_kind(value)) return std::nullopt;
  const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!index) {
    PyErr_Clear();
    return std::nullopt;
  }
  int overflow = 0;
  const long long whole = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
  if (overflow != 0 || (whole == -1 && PyErr_Occurred())) {
    PyErr_Clear();
    return std::nullopt;
  }
  return whole;
}

bool is_text_kind(char kind) {
  return kind == 'U' || kind == 'S';
}

bool is_plain_number(py::handle value) {
  return PyFloat_Check(value.ptr()) || PyLong_Check(value.ptr());
}

// Whether numpy, reading `values` as numbers, reads text among them: it takes "5" and ["5", "6"]
// for numbers. An array of numbers is answered from its type alone, a list of plain numbers from
// its items; anything else as numpy sees it.
bool holds_text(py::handle values) {
  if (is_text(values)) return true;
  if (is_plain_number(values)) return false;
  if (PyList_Check(values.ptr()) || PyTuple_Check(values.ptr())) {
    bool plain = true;
    for (py::handle item : values) {
      if (is_text(item)) return true;
      plain = plain && is_plain_number(item);
    }
    if (plain) return false;
  }
  const py::array seen = py::array::ensure(values);
  if (!seen) return false;
  const char kind = dtype_kind(seen);
  if (is_text_kind(kind)) return true;  // [1.0, "5"] is read as texts
  if (kind != 'O') return false;
  for (py::handle item : seen.attr("flat")) {
    if (is_text(item)) return true;
  }
  return false;
}

// A number, a sequence or what numpy takes as an array.
bool is_array_like(py::handle value) {
  return is_number(value) || PySequence_Check(value.ptr()) || py::hasattr(value, "__array__");
}

// The items of a list that numpy cannot read as numbers: one of another kind (a generator), or
// items of different shapes: numbers beside sequences, or sequences of different lengths (texts
// aside, which numpy refuses in its own words).
void refuse_items(py::handle values, const std::string& name, const std::string& what) {
  size_t k = 0;
  std::optional<Py_ssize_t> shape;  // -1 for a number, else the length of a sequence
  for (py::handle item : values) {
    const size_t at = k++;
    if (!is_array_like(item)) {
      throw py::type_error(name + " " + what + ", not a list with a " + type_name(item) + " at " +
                           std::to_string(at));
    }
    if (is_text(item)) continue;
    Py_ssize_t size = -1;
    if (PySequence_Check(item.ptr())) {
      size = PySequence_Size(item.ptr());
      if (size < 0) PyErr_Clear();
    }
    if (shape && size != *shape) {
      throw py::value_error(name + " " + what + ", not a list of items of different shapes");
    }
    shape = size;
  }
}

// `values` as float64, or the TypeError or ValueError that says why they are not numbers.
DoubleArray numbers_of(py::handle values, const std::string& name, const std::string& what) {
  if (values.is_none()) throw py::type_error(name + " is missing");
  DoubleArray array = DoubleArray::ensure(values);
  if (!array) {
    // What is no number, no sequence and no array (a generator, a dict, an object), or a list
    // that holds such or sequences of different lengths, is refused by its kind: numpy would try
    // it as one number, or as a shape, and say so in its own words.
    if (!is_array_like(values))
      throw py::type_error(name + " " + what + ", not " + type_name(values));
    if (PyList_Check(values.ptr()) || PyTuple_Check(values.ptr())) refuse_items(values, name, what);
    // ensure() drops numpy's reason; asking numpy again gives it.
    try {
      py::module_::import("numpy").attr("asarray")(values, py::arg("dtype") = "float64");
    } catch (const py::error_already_set& error) {
      raise_for(error, name, what);
    }
    throw py::type_error(name + " " + what + ", not " + type_name(values));
  }
  if (holds_text(values)) throw py::value_error(name + " " + what + ", not text");
  return array;
}

}  // namespace

bool is_text(py::handle value) {
  PyObject* object = value.ptr();
  if (PyUnicode_Check(object) || PyBytes_Check(object) || PyByteArray_Check(object)) return true;
  return py::isinstance<py::array>(value) && is_text_kind(dtype_kind(value));
}

DoubleArray as_double_array(py::handle values, const std::string& name) {
  DoubleArray array = numbers_of(values, name, "must be a sequence of numbers");
  if (array.ndim() != 1) {
    throw py::value_error(name + " must be a one-dimensional sequence of numbers, got " +
                          std::to_string(array.ndim()) + " dimensions");
  }
  return array;
}

DoubleArray as_number_array(py::handle values, const std::string& name) {
  return numbers_of(values, name, "must be numbers");
}

double to_number(py::handle value, const std::string& name) {
  if (value.is_none()) throw py::type_error(name + " is missing");
  const py::object number = py::reinterpret_steal<py::object>(PyNumber_Float(value.ptr()));
  if (!number) raise_for(py::error_already_set(), name, "must be a number");
  if (holds_text(value)) {
    throw py::value_error(name + " must be a number, not the text " + text_of(py::repr(value)));
  }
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

int to_int(py::handle value, const std::string& name) {
  const long whole = to_whole_number(value, name);
  if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()) {
    throw py::value_error(name + " is too large: " + std::to_string(whole));
  }
  return static_cast<int>(whole);
}

std::string to_text(py::handle value, const std::string& name) {
  if (!PyUnicode_Check(value.ptr())) {
    throw py::type_error(name + " must be a text, not " + Py_TYPE(value.ptr())->tp_name);
  }
  std::optional<std::string> text = utf8_of(value);
  if (!text) throw py::value_error(name + " is not UTF-8 text: '" + shown_text(value) + "'");
  if (text->find('\0') != std::string::npos) {
    throw py::value_error(name + " holds a NUL character: " + text_of(py::repr(value)));
  }
  return *text;
}

std::string shown_value(py::handle value) {
  const bool number = is_number(value);
  if (!number && !PyUnicode_Check(value.ptr())) return type_name(value);
  PyObject* repr = PyObject_Repr(value.ptr());
  if (repr == nullptr) {
    PyErr_Clear();
    return type_name(value);
  }
  const std::string text = shown_text(py::reinterpret_steal<py::object>(repr));
  if (!number) return "the text " + text;
  return is_plain_number(value) ? text : type_name(value) + " " + text;  // "int64 5"
}

long long to_whole_in(py::handle value, const std::string& name, long long low, long long high) {
  const std::optional<long long> whole = whole_of(value);
  if (whole && *whole >= low && *whole <= high) return *whole;
  const std::string text = name + " must be a whole number from " + std::to_string(low) + " to " +
                           std::to_string(high) + ", not " + shown_value(value);
  if (is_whole_kind(value)) throw py::value_error(text);
  throw py::type_error(text);
}

int to_whole_int(py::handle value, const std::string& name) {
  return static_cast<int>(to_whole_in(value, name, INT_MIN, INT_MAX));
}

py::object to_colour(py::handle value, const std::string& name) {
  constexpr long long kLargestColour = 0xFFFFFFFF;
  if (PyUnicode_Check(value.ptr())) {
    to_text(value, name);
    return py::reinterpret_borrow<py::object>(value);
  }
  const bool whole_kind = is_whole_kind(value) && !PyBool_Check(value.ptr());
  const std::optional<long long> whole = whole_kind ? whole_of(value) : std::nullopt;
  if (whole && *whole >= 0 && *whole <= kLargestColour) return py::int_(*whole);
  const std::string text = name + " must be a colour, a whole number from 0 to " +
                           std::to_string(kLargestColour) + " or a text, not " + shown_value(value);
  if (whole_kind) throw py::value_error(text);
  throw py::type_error(text);
}

std::optional<bool> truth_if_any(py::handle value) {
  if (py::isinstance<py::array>(value) && py::reinterpret_borrow<py::array>(value).size() != 1) {
    return std::nullopt;
  }
  const int truth = PyObject_IsTrue(value.ptr());
  if (truth >= 0) return truth == 1;
  clear_answered_error();
  return std::nullopt;
}

bool to_truth(py::handle value, const std::string& name) {
  const int truth = PyObject_IsTrue(value.ptr());
  if (truth >= 0) return truth == 1;
  if (!PyErr_ExceptionMatches(PyExc_Exception)) throw py::error_already_set();
  PyErr_Clear();
  throw py::value_error(name + " must be true or false, not " + shown_value(value));
}

bool compares_equal(py::handle value, long whole) {
  // a comparison that fails answers no
  auto failed = [] {
    clear_answered_error();
    return false;
  };
  py::object compared = py::reinterpret_borrow<py::object>(value);
  if (py::isinstance<py::array>(value)) {
    if (py::reinterpret_borrow<py::array>(value).size() != 1) return false;
    // its one value, compared without numpy's warnings (np.array(["1"]) == 1 warns)
    PyObject* item = PyObject_CallMethod(value.ptr(), "item", nullptr);
    if (item == nullptr) return failed();
    compared = py::reinterpret_steal<py::object>(item);
  }
  PyObject* equal = PyObject_RichCompare(compared.ptr(), py::int_(whole).ptr(), Py_EQ);
  if (equal == nullptr) return failed();
  return truth_if_any(py::reinterpret_steal<py::object>(equal)).value_or(false);
}

bool is_numpy_value(py::handle value) {
  static py::handle generic = py::object(py::module_::import("numpy").attr("generic")).release();
  if (py::isinstance<py::array>(value)) return true;
  const int scalar = PyObject_IsInstance(value.ptr(), generic.ptr());
  if (scalar < 0) PyErr_Clear();
  return scalar == 1;
}

void require_list(py::handle values, const std::string& name, const std::string& items) {
  const bool sized =
      !is_text(values) && PySequence_Check(values.ptr()) && PyObject_Size(values.ptr()) >= 0;
  if (!sized) {
    if (PyErr_Occurred()) clear_answered_error();
    throw py::type_error(name + " must be a list of " + items + ", not " + type_name(values));
  }
}

py::list require_own_list(py::handle values, const std::string& name, const std::string& items) {
  if (!PyList_Check(values.ptr())) {
    throw py::type_error(name + " must be a list of " + items + ", not " + type_name(values));
  }
  return py::reinterpret_borrow<py::list>(values);
}

std::vector<std::string> to_texts(py::handle values, const std::string& name) {
  require_list(values, name, "texts");
  std::vector<std::string> texts;
  for (py::handle item : values) {
    texts.push_back(to_text(item, name + "[" + std::to_string(texts.size()) + "]"));
  }
  return texts;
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

std::string shown_text(py::handle text) {
  if (std::optional<std::string> utf8 = utf8_of(text)) return *utf8;
  // The bytes of a file name as the file system holds them, or the surrogates themselves.
  PyObject* bytes = PyUnicode_AsEncodedString(text.ptr(), "utf-8", "surrogateescape");
  if (bytes == nullptr) {
    PyErr_Clear();
    bytes = PyUnicode_AsEncodedString(text.ptr(), "utf-8", "backslashreplace");
  }
  const py::object encoded = steal_or_raise(bytes);
  const py::object decoded = steal_or_raise(PyUnicode_DecodeUTF8(
      PyBytes_AS_STRING(encoded.ptr()), PyBytes_GET_SIZE(encoded.ptr()), "backslashreplace"));
  return utf8_of(decoded).value_or("");
}

std::string error_text(const std::exception& error) {
  if (const auto* python = dynamic_cast<const py::error_already_set*>(&error)) {
    return text_of(python->type().attr("__name__")) + ": " + text_of(python->value());
  }
  return error.what();
}

std::string type_name(py::handle object) {
  return py::type::of(object).attr("__name__").cast<std::string>();
}

std::optional<py::object> attribute_if_any(py::handle object, const char* name) {
  PyObject* value = PyObject_GetAttrString(object.ptr(), name);
  if (value != nullptr) return py::reinterpret_steal<py::object>(value);
  if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw py::error_already_set();
  PyErr_Clear();
  return std::nullopt;
}

py::object weak_ref(py::handle object) {
  return py::module_::import("weakref").attr("ref")(object);
}

std::string text_of(py::handle value) {
  return shown_text(py::str(value));
}

}  // namespace kinvera::interop
