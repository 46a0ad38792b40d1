// A piecewise cubic polynomial in the local power basis, evaluated exactly as scipy's PPoly does:
// on interval i (x[i] <= v < x[i+1]) the value is ((c0·s + c1)·s + c2)·s + c3 with s = v − x[i];
// points outside [x0, xn] use the first or last piece (extrapolation).
#pragma once

#include <array>
#include <span>
#include <vector>

namespace kinvera::numerics {

struct PiecewiseCubic {
  std::vector<double> x;                     // breakpoints, strictly rising
  std::vector<std::array<double, 4>> coeff;  // per interval, highest power first

  size_t interval_of(double v) const;
  double operator()(double v) const;
  // Values at many points; ascending points walk the intervals once.
  std::vector<double> at_sorted(std::span<const double> points) const;
};

}  // namespace kinvera::numerics
