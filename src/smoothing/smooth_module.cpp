// The companion module smooth_module: make_smoothing_spline(x, y, w=None, lam=None), returning a
// callable spline. Converts arguments, calls the numeric core, converts the result.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

#include "numerics/smoothing_spline.hpp"

namespace py = pybind11;
using kinvera::numerics::NaturalCubicSpline;

namespace {

using DoubleArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

DoubleArray as_double_array(const py::handle& values, const char* name) {
  DoubleArray array = DoubleArray::ensure(values);
  if (!array) throw py::type_error(std::string(name) + " must be an array of numbers");
  return array;
}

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
  return std::vector<double>(array.data(), array.data() + array.size());
}

NaturalCubicSpline make_smoothing_spline(const py::object& x, const py::object& y,
                                         const py::object& w, std::optional<double> lam) {
  if (!lam) {
    throw py::value_error(
        "lam is required: choosing it by generalised cross-validation is not supported; "
        "pass a smoothing parameter lam >= 0");
  }
  const std::vector<double> xs = as_vector(x, "x");
  const std::vector<double> ys = as_vector(y, "y");
  const std::vector<double> ws = w.is_none() ? std::vector<double>{} : as_vector(w, "w");
  const py::gil_scoped_release unlocked;
  return kinvera::numerics::fit_smoothing_spline(xs, ys, ws, *lam);
}

// A scalar gives a float, an array of any shape an array of that shape.
py::object evaluate(const NaturalCubicSpline& spline, const py::object& x) {
  const DoubleArray points = as_double_array(x, "x");
  if (points.ndim() == 0) return py::float_(spline(*points.data()));
  DoubleArray out(std::vector<py::ssize_t>(points.shape(), points.shape() + points.ndim()));
  spline.evaluate({points.data(), static_cast<std::size_t>(points.size())},
                  {out.mutable_data(), static_cast<std::size_t>(out.size())});
  return out;
}

}  // namespace

PYBIND11_MODULE(smooth_module, m) {
  m.doc() = "Cubic smoothing splines by Reinsch's algorithm.";

  py::class_<NaturalCubicSpline>(m, "SmoothingSpline",
                                 "Natural cubic spline; outside the data it continues the cubic of "
                                 "the nearest end interval.")
      .def("__call__", &evaluate, py::arg("x"),
           "Values of the spline at x (a number or an array of any shape).");

  m.def("make_smoothing_spline", &make_smoothing_spline, py::arg("x"), py::arg("y"),
        py::arg("w") = py::none(), py::arg("lam") = py::none(),
        "Cubic smoothing spline g minimising sum w_i (y_i - g(x_i))^2 + lam * integral g''^2,\n"
        "natural at both ends. x must increase strictly and hold at least 5 points; w defaults\n"
        "to ones; lam >= 0 is required (0 interpolates). Returns a callable SmoothingSpline.");
}
