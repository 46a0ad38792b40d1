/*
 * Passes C++ spans and a C++ objective to scipy and returns plain doubles. Both calls look their
 * scipy function up by name on use, so scipy is first imported when a fit is asked for.
 */
#include "interop/scipy_stats.hpp"

#include "interop/py.hpp"

namespace kinvera::interop {
namespace {

py::object scipy_function(const char* module, const char* name) {
  return py::module_::import(module).attr(name);
}

}  // namespace

LinearFit linregress(std::span<const double> x, std::span<const double> y) {
  py::object fit = scipy_function("scipy.stats", "linregress")(to_array(x), to_array(y));
  // Read by name because unpacking the result as a tuple gives five values without
  // intercept_stderr.
  return {fit.attr("slope").cast<double>(), fit.attr("intercept").cast<double>(),
          fit.attr("rvalue").cast<double>(), fit.attr("stderr").cast<double>(),
          fit.attr("intercept_stderr").cast<double>()};
}

std::array<double, 2> fmin(const Objective2& objective, std::array<double, 2> start) {
  // The minimiser hands the objective a fresh float64 array of two values.
  py::cpp_function function([&objective](py::handle point) {
    // An exception thrown in here crosses scipy as a Python error and ends the minimisation.
    const DoubleArray x = as_double_array(point, "the point of fmin");
    if (x.size() != 2) throw py::value_error("the objective takes two parameters");
    return objective(x.data()[0], x.data()[1]);
  });
  const DoubleArray best = as_double_array(
      scipy_function("scipy.optimize", "fmin")(function, to_array(start)), "the minimum of fmin");
  return {best.data()[0], best.data()[1]};
}

}  // namespace kinvera::interop
