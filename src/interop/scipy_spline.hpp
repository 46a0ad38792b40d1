// scipy's CubicSpline with its defaults (not-a-knot ends, extrapolation), taken into C++.
#pragma once

#include <span>

#include "numerics/piecewise_cubic.hpp"

namespace kinvera::interop {

// The fewest points of a cubic spline. One through the differences of neighbouring rows needs a
// row more.
inline constexpr size_t kCubicSplineMinimumPoints = 2;

// Raises scipy's ValueError where x does not rise strictly or the values are not finite.
numerics::PiecewiseCubic cubic_spline(std::span<const double> x, std::span<const double> y);

}  // namespace kinvera::interop
