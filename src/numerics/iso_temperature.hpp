// Where a run reaches a conversion level: the search of a conversion spline over an even grid.
#pragma once

#include <span>
#include <vector>

#include "numerics/piecewise_cubic.hpp"

namespace kinvera::numerics {

// `points` evenly spaced values from `lower` to `upper`, both included, computed as numpy's
// linspace computes them (k·step + lower, the last one exactly `upper`).
struct Grid {
  double lower;
  double upper;
  int points;

  double step() const { return points > 1 ? (upper - lower) / (points - 1) : 0.0; }
  double at(int k) const { return k == points - 1 && points > 1 ? upper : k * step() + lower; }
  std::vector<double> values() const;
};

// Index of the first grid value whose squared difference from `level` is least; a NaN value
// counts as the least, as numpy's argmin takes it.
size_t first_least_squared_difference(std::span<const double> values, double level);

// The grid temperature at which `conversion` comes nearest to `level`: global over the grid, the
// lowest temperature on equal differences. When the level is not reached inside the bounds the
// nearest grid point is returned.
double find_iso_temperature(const PiecewiseCubic& conversion, double level, const Grid& grid);

}  // namespace kinvera::numerics
