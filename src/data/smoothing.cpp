/*
 * Smooths a measured curve by one of two routes chosen by an option number: a spline fitted by a
 * Python callable, or a moving average computed in C++. The typed path runs from smooth_run_mass
 * through smooth_told to smooth, each outer layer adding the curve's name to the errors of the
 * inner one. slfsmooth makes the same choice for Python arguments and calls the two routes itself,
 * so its errors carry no curve name.
 */
#include "data/smoothing.hpp"

#include <climits>
#include <cmath>

#include "data/heating_ramp.hpp"
#include "interop/tool.hpp"
#include "numerics/moving_average.hpp"
#include "numerics/whole.hpp"

namespace kinvera::data {
namespace {

// The window `para` of a moving average, checked before it is a whole number of any type: a whole
// number of at least 1 (an infinity is one too large).
void require_window(double para) {
  // Written as a negation so that NaN, which fails every comparison, is refused too. 2.5 is
  // refused because trunc gives 2; infinity passes here and is left to the length check of
  // moving_average_window.
  if (!(para >= 1) || (std::isfinite(para) && para != std::trunc(para))) {
    throw std::invalid_argument(
        "the moving-average window must be a whole number of at least 1, "
        "not " +
        numerics::number_text(para));
  }
}

// The window for `count` values: no longer than they are.
int moving_average_window(double para, size_t count) {
  require_window(para);
  // Compared as doubles, so a window such as 1e300 or infinity is refused before it is converted
  // to int. With no values at all, every window fails here, because require_window has already
  // demanded at least 1.
  if (!(para <= static_cast<double>(count))) {
    throw std::invalid_argument("the moving-average window must hold 1 to " +
                                std::to_string(count) + " values, got " +
                                numerics::number_text(para));
  }
  return numerics::whole_part_within<int>(para, "the moving-average window", 1, INT_MAX);
}

[[noreturn]] void unknown_option(py::handle option) {
  throw std::invalid_argument("smoothing option " + interop::text_of(option) +
                              " is not known; 1 (spline) and 4 (moving average) are");
}

}  // namespace

// The result stays a double so that a huge or infinite window can be compared with a row count
// without overflowing an integer type.
double fewest_values(int option, double para) {
  if (option == kSplineSmoothing) return static_cast<double>(kSplineMinimumValues);
  if (option == kMovingAverage) {
    require_window(para);
    return para;
  }
  unknown_option(py::int_(option));
}

std::vector<double> smooth(std::span<const double> x, std::span<const double> y, int option,
                           double para) {
  if (option == kSplineSmoothing) {
    py::array_t<double> xs = interop::to_array(x);
    // The first call fits the spline and gives back a callable, which is then evaluated at the
    // same x values it was fitted to.
    py::object spline =
        interop::tool::smoothing_spline()(xs, interop::to_array(y), py::arg("lam") = para);
    return interop::to_vector(spline(xs), "the smoothed values");
  }
  if (option == kMovingAverage) {
    // The average goes by position in y alone; x is not used, so uneven spacing has no effect on
    // the weights.
    return numerics::moving_average(y, moving_average_window(para, y.size()));
  }
  unknown_option(py::int_(option));
}

std::vector<double> smooth_told(const std::string& curve, std::span<const double> x,
                                std::span<const double> y, int option, double para) {
  try {
    return smooth(x, y, option, para);
  } catch (py::error_already_set& error) {
    // Only a Python ValueError, or a subclass of it, is retold with the curve's name. Other Python
    // errors, such as a failed import, travel on unchanged.
    if (!error.matches(PyExc_ValueError)) throw;
    throw std::invalid_argument(curve + " cannot be smoothed: " + interop::text_of(error.value()));
  } catch (const std::invalid_argument& error) {
    throw std::invalid_argument(curve + " cannot be smoothed: " + error.what());
  }
}

std::vector<double> smooth_run_mass(const numerics::Run& run, size_t index,
                                    std::span<const double> x, std::span<const double> G,
                                    int option, double para) {
  return smooth_told(test_file(run, index) + ": its mass", x, G, option, para);
}

py::tuple slfsmooth(py::object /*self*/, py::object x, py::object y, py::object option,
                    py::object para) {
  // The option is settled first, so an unknown one is reported before x, y or para is looked at.
  const bool spline = interop::compares_equal(option, kSplineSmoothing);
  if (!spline && !interop::compares_equal(option, kMovingAverage)) unknown_option(option);
  interop::as_double_array(x, "x");  // given back as it is
  if (spline) {
    // The companion module gets the arguments as they came, once they are known to be numbers.
    interop::as_double_array(y, "y");
    interop::to_number(para, "para");
    py::object fit = interop::tool::smoothing_spline()(x, y, py::arg("lam") = para);
    return py::make_tuple(x, fit(x));
  }
  const std::vector<double> values = interop::to_vector(y, "y");
  const int window = moving_average_window(interop::to_number(para, "para"), values.size());
  return py::make_tuple(x, interop::to_array(numerics::moving_average(values, window)));
}

}  // namespace kinvera::data
