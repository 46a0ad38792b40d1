// Common interpreter glue: the pybind11 alias and small conversions used by every layer that
// talks to the interpreter.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kinvera {
namespace py = pybind11;
}

namespace kinvera::interop {

// A one-dimensional float64 view of any array-like (a copy only when the input is not already a
// contiguous float64 array).
using DoubleArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The values of an argument or of an entry of one, named by `name` ("y", "TGData[5] (the mass of
// test file 2)") in the TypeError or ValueError raised for values that are not a one-dimensional
// sequence of numbers. Text is not a number here, even where it reads as one ("5").
DoubleArray as_double_array(py::handle values, const std::string& name);
std::vector<double> to_vector(py::handle values, const std::string& name);

// The same for numbers of any shape, a single number included.
DoubleArray as_number_array(py::handle values, const std::string& name);

// A number argument as a float or a whole number; a missing one, text, or one of another kind
// raises a TypeError or ValueError that names it. A bool counts as 0 or 1, as in the interpreter.
double to_number(py::handle value, const std::string& name);
long to_whole_number(py::handle value, const std::string& name);

// A whole number that fits an int (a mouse position, an axis choice).
int to_int(py::handle value, const std::string& name);

// A value as a message shows it: a number as the interpreter writes it ("19.0", "2147483648"), one
// of numpy with its class ("int64 5"), a text as "the text 'abc'" (what is not UTF-8 as escapes),
// anything else by its class ("list"). Showing it never fails.
std::string shown_value(py::handle value);

// A whole number from `low` to `high`, for a value that a script can set (an attribute of the
// window, a field of a chart record): an int, a bool or a whole number of numpy. Another kind
// raises a TypeError, a number beyond the range a ValueError, both naming it and the range:
// "fdefault must be a whole number from 1 to 2147483647, not 19.0".
long long to_whole_in(py::handle value, const std::string& name, long long low, long long high);
// The same over the range of int (a property of a control that a script may have set).
int to_whole_int(py::handle value, const std::string& name);

// A host colour: a whole number from 0 to 0xFFFFFFFF (an int, handed on as one) or a text that
// names one ("0x0000CD", "clRed"; the host judges the name). Another kind raises a TypeError, a
// number beyond the range or a text that is not UTF-8 a ValueError, both naming it.
py::object to_colour(py::handle value, const std::string& name);

// The truth of a value as the interpreter tests it (`if value:`), or nothing for a value that has
// none: an array of no value or of several (numpy refuses the one and warns of the other), or a
// value whose test fails.
std::optional<bool> truth_if_any(py::handle value);
// The truth of a value as the interpreter tests it (`if value:`), so an empty array is false (numpy
// warns); a value without one (an array of several values) raises a ValueError that names it:
// "save must be true or false, not ndarray".
bool to_truth(py::handle value, const std::string& name);

// Whether `value == whole` holds as `if value == whole:` takes it, for a value of any kind: 1.0,
// True, Fraction(1), np.array(1) and np.array([1]) equal 1. An array of no value or of several
// values equals no number, nor does a value whose comparison fails: no error is raised.
bool compares_equal(py::handle value, long whole);

// A number or an array of numpy, of any type. Its own attributes (`data`, its memory) are no
// fields of a record.
bool is_numpy_value(py::handle value);

// Text as the interpreter has it: str, bytes, bytearray (numpy's text scalars derive from the
// first two) and numpy arrays of text.
bool is_text(py::handle value);

// Raises a TypeError naming the argument unless `values` is a sequence other than text that has a
// length (a 0-d array has none): "<name> must be a list of <items>, not int".
void require_list(py::handle values, const std::string& name, const std::string& items);

// The same for a list that the tool changes in place, which must be a list itself: a tuple or an
// array would be changed as a copy that nobody sees. Returns the list.
py::list require_own_list(py::handle values, const std::string& name, const std::string& items);

// A text argument (a path, a file name, a caption), and a sequence of them; another kind raises a
// TypeError that names it. A text that is not UTF-8 (a file name in another encoding, as the
// interpreter lists it: "Probe_\udce4.txt") raises a ValueError that names it and shows its bytes:
// "path is not UTF-8 text: '/data/Probe_\xe4.txt'". So does a text with a NUL character, which no
// file name, path or caption holds: "path holds a NUL character: 'a\x00b'".
std::string to_text(py::handle value, const std::string& name);
std::vector<std::string> to_texts(py::handle values, const std::string& name);

py::array_t<double> to_array(std::span<const double> values);
py::list to_list(std::span<const double> values);

// A new list holding the items of `list` (py::list(list) would be the same list).
py::list copy_list(py::handle list);

// Removes the item at `index` of a list.
void erase_at(py::list list, long index);

// "ValueError: reason" for an error of the interpreter, the reason for a C++ one: the exception's
// own type and text, never the traceback.
std::string error_text(const std::exception& error);

// The name of an object's class.
std::string type_name(py::handle object);

// The attribute `name` of `object`, or nothing when it has none (an AttributeError); any other
// error of the lookup passes on.
std::optional<py::object> attribute_if_any(py::handle object, const char* name);

// A weak reference to an object; calling it gives the object, or None once it is gone.
py::object weak_ref(py::handle object);

// The interpreter's str() of a value, as the tool shows numbers ("0.1", "1e-05", "nan").
std::string text_of(py::handle value);

// A str for a message: as it is, or with what is not UTF-8 shown as escapes ("\xe4").
std::string shown_text(py::handle text);

}  // namespace kinvera::interop
