// The one way the tool smooths a measured curve: option 1, the smoothing spline of the companion
// module with strength `para` (its lam); option 4, a centred moving average over `para` values.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "interop/py.hpp"
#include "numerics/run.hpp"
#include "numerics/smoothing_spline.hpp"

namespace kinvera::data {

inline constexpr int kSplineSmoothing = 1;
inline constexpr int kMovingAverage = 4;

// The fewest values that option 1 smooths.
inline constexpr size_t kSplineMinimumValues = numerics::kSmoothingSplineMinPoints;

// The fewest values that `option` with `para` smooths: 5 for the spline, the window for the moving
// average (a whole number, however large). Throws std::invalid_argument for another option or a
// window that is not a whole number of at least 1.
double fewest_values(int option, double para);

// The smoothed y values at the given x. Throws std::invalid_argument for another option.
std::vector<double> smooth(std::span<const double> x, std::span<const double> y, int option,
                           double para);

// `smooth` of what messages call `curve`, its owner first ("test file 1 (a.txt): its mass"). A
// value error of the smoothing is told with it: "test file 1 (a.txt): its mass cannot be smoothed:
// the smoothing system overflows ...".
std::vector<double> smooth_told(const std::string& curve, std::span<const double> x,
                                std::span<const double> y, int option, double para);

// smooth_told of the mass G of run `index` over x, the run named by test_file.
std::vector<double> smooth_run_mass(const numerics::Run& run, size_t index,
                                    std::span<const double> x, std::span<const double> G,
                                    int option, double para);

// The window method: (the very x passed in, the smoothed y as a new array).
py::tuple slfsmooth(py::object self, py::object x, py::object y, py::object option,
                    py::object para);

}  // namespace kinvera::data
