// The companion module smooth_module: make_smoothing_spline(x, y, w=None, lam=None), returning a
// callable spline. Converts arguments, calls the numeric core, converts the result.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "numerics/smoothing_spline.hpp"

namespace py = pybind11;
using kinvera::numerics::NaturalCubicSpline;

namespace {

using DoubleArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

bool is_text(const py::handle& value) {
  PyObject* object = value.ptr();
  return PyUnicode_Check(object) || PyBytes_Check(object) || PyByteArray_Check(object);
}

// Whether numpy, reading `values` as numbers, reads text among them: it takes "5" and ["5", "6"]
// for numbers, and this module does not.
bool holds_text(const py::handle& values) {
  if (is_text(values)) return true;
  // Plain floats and ints, numpy.float64 included because it derives from float, need no array, so
  // the usual scalar skips the numpy conversion.
  if (PyFloat_Check(values.ptr()) || PyLong_Check(values.ptr())) return false;
  // When the conversion fails, ensure clears the Python error and gives a null array, which counts
  // as no text here.
  const py::array seen = py::array::ensure(values);
  if (!seen) return false;
  const char kind = seen.dtype().kind();
  if (kind == 'U' || kind == 'S') return true;
  // An object array can mix text with other values, as [None, "5"] does, so its items are walked
  // one by one; flat covers any number of dimensions.
  if (kind != 'O') return false;
  for (const py::handle item : seen.attr("flat")) {
    if (is_text(item)) return true;
  }
  return false;
}

DoubleArray as_double_array(const py::handle& values, const char* name) {
  // None is refused first because numpy would read it as nan.
  if (values.is_none()) throw py::type_error(std::string(name) + " is missing");
  DoubleArray array = DoubleArray::ensure(values);
  if (!array) throw py::type_error(std::string(name) + " must be an array of numbers");
  // Runs after the conversion, so "abc" already failed above with a TypeError, while "5" converts
  // and is refused here with a ValueError.
  if (holds_text(values)) {
    throw py::value_error(std::string(name) + " must be an array of numbers, not text");
  }
  return array;
}

double lam_of(const py::object& lam) {
  if (lam.is_none()) {
    throw py::value_error(
        "lam is required: choosing it by generalised cross-validation is not supported; "
        "pass a smoothing parameter lam >= 0");
  }
  if (holds_text(lam)) {
    throw py::value_error("lam must be a number, not the text " +
                          py::repr(lam).cast<std::string>());
  }
  // PyNumber_Float returns a new reference, hence the steal, or null with the Python error set.
  // Taking that error into error_already_set clears it, so a new exception can carry its text.
  const auto number = py::reinterpret_steal<py::object>(PyNumber_Float(lam.ptr()));
  if (!number) {
    const py::error_already_set error;
    const std::string text = "lam must be a number: " + py::str(error.value()).cast<std::string>();
    if (error.matches(PyExc_TypeError)) throw py::type_error(text);
    throw py::value_error(text);
  }
  return PyFloat_AsDouble(number.ptr());
}

// Writes the shape as Python does: (3,) for one dimension, (2, 3) for two, () for a scalar.
std::string shape_text(const py::array& array) {
  std::string text = "(";
  for (py::ssize_t d = 0; d < array.ndim(); ++d) {
    text += (d > 0 ? ", " : "") + std::to_string(array.shape(d));
  }
  return text + (array.ndim() == 1 ? ",)" : ")");
}

std::vector<double> as_vector(const py::handle& values, const char* name) {
  const DoubleArray array = as_double_array(values, name);
  if (array.ndim() != 1) {
    throw py::value_error(std::string(name) + " must be one-dimensional, got shape " +
                          shape_text(array));
  }
  // The C-style array is contiguous, so one pointer range copies it whole. The copy belongs to C++
  // and can be read without the interpreter lock.
  return std::vector<double>(array.data(), array.data() + array.size());
}

NaturalCubicSpline make_smoothing_spline(const py::object& x, const py::object& y,
                                         const py::object& w, const py::object& lam) {
  const double strength = lam_of(lam);
  const std::vector<double> xs = as_vector(x, "x");
  const std::vector<double> ys = as_vector(y, "y");
  const std::vector<double> ws = w.is_none() ? std::vector<double>{} : as_vector(w, "w");
  // Stands after the last Python access. The fit runs without the interpreter lock, and the
  // destructor takes the lock back before an exception or the result reaches pybind11.
  const py::gil_scoped_release unlocked;
  return kinvera::numerics::fit_smoothing_spline(xs, ys, ws, strength);
}

// A scalar gives a float, an array of any shape an array of that shape.
py::object evaluate(const NaturalCubicSpline& spline, const py::object& x) {
  const DoubleArray points = as_double_array(x, "x");
  if (points.ndim() == 0) return py::float_(spline(*points.data()));
  DoubleArray out(std::vector<py::ssize_t>(points.shape(), points.shape() + points.ndim()));
  // Both buffers are contiguous in the same order, so a (2, 3) input is evaluated as 6 points in a
  // row and each value lands at the place of its x.
  spline.evaluate({points.data(), static_cast<std::size_t>(points.size())},
                  {out.mutable_data(), static_cast<std::size_t>(out.size())});
  return out;
}

}  // namespace

PYBIND11_MODULE(smooth_module, m) {
  m.doc() = "Cubic smoothing splines by Reinsch's algorithm.";

  // No constructor is bound, so Python code obtains these objects through make_smoothing_spline.
  py::class_<NaturalCubicSpline>(m, "SmoothingSpline",
                                 "Natural cubic spline; outside the data it continues the cubic of "
                                 "the nearest end interval.")
      .def("__call__", &evaluate, py::arg("x"),
           "Values of the spline at x (a number or an array of any shape).");

  // lam defaults to None although it is required, so a call without it reaches the message in
  // lam_of instead of a bare missing-argument error.
  m.def("make_smoothing_spline", &make_smoothing_spline, py::arg("x"), py::arg("y"),
        py::arg("w") = py::none(), py::arg("lam") = py::none(),
        "Cubic smoothing spline g minimising sum w_i (y_i - g(x_i))^2 + lam * integral g''^2,\n"
        "natural at both ends. x must increase strictly and hold at least 5 points; w defaults\n"
        "to ones; lam >= 0 is required (0 interpolates). Returns a callable SmoothingSpline.");
}
