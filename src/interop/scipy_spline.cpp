/*
 * Hands the points to scipy and copies the finished spline into plain C++ data, so evaluating the
 * result needs no interpreter objects.
 */
#include "interop/scipy_spline.hpp"

#include "interop/py.hpp"

namespace kinvera::interop {

numerics::PiecewiseCubic cubic_spline(std::span<const double> x, std::span<const double> y) {
  // The released reference is never dropped, so no destructor touches the interpreter during
  // process exit.
  static py::handle spline_class =
      py::object(py::module_::import("scipy.interpolate").attr("CubicSpline")).release();
  py::object spline = spline_class(to_array(x), to_array(y));
  DoubleArray breakpoints = as_double_array(spline.attr("x"), "the breakpoints of CubicSpline");
  auto c = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(spline.attr("c"));
  if (!c) throw py::error_already_set();
  // Checked before the copy because n breakpoints bound n − 1 intervals, each with four
  // coefficients: 5 points need c of shape (4, 4).
  if (c.ndim() != 2 || c.shape(0) != 4 || c.shape(1) + 1 != breakpoints.size()) {
    throw std::logic_error("unexpected coefficient layout of a cubic spline");
  }
  numerics::PiecewiseCubic cubic;
  cubic.x.assign(breakpoints.data(), breakpoints.data() + breakpoints.size());
  const py::ssize_t intervals = c.shape(1);
  cubic.coeff.resize(static_cast<size_t>(intervals));
  auto view = c.unchecked<2>();
  for (py::ssize_t i = 0; i < intervals; ++i) {
    // scipy stores the highest power first: row 0 multiplies (x − x[i])³ and row 3 is the
    // constant.
    cubic.coeff[static_cast<size_t>(i)] = {view(0, i), view(1, i), view(2, i), view(3, i)};
  }
  return cubic;
}

}  // namespace kinvera::interop
