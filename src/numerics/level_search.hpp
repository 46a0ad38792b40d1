// Where a curve on a fine grid comes nearest to a level: the grid point of least squared
// difference, the first of equal ones, found without evaluating the curve at every point.
#pragma once

#include <vector>

#include "numerics/iso_temperature.hpp"
#include "numerics/piecewise_cubic.hpp"

namespace kinvera::numerics {

// One curve, many levels. For each level the result is the index that a plain scan gives,
// first_least_squared_difference(curve.at_sorted(grid.values()), level) (iso_temperature.hpp):
// the first of equal least (v − level)², a NaN value counting as the least.
//
// The grid is cut into stretches of points that lie in a few intervals of the curve, and each
// stretch gets a range that holds every value the curve's Horner form gives there. A level then
// searches the stretch that can come nearest first and skips every stretch whose range lies
// farther away than the best point found, which is exact: (v − level)² rises with the distance in
// floating point too. Odd cases (a grid that falls, undefined ranges, a non-finite level) take the
// plain scan. The curve must outlive the search.
class LevelSearch {
 public:
  LevelSearch(const PiecewiseCubic& curve, const Grid& grid);

  size_t first_least(double level) const;

 private:
  struct Stretch {
    size_t interval;  // of the first point
    int begin, end;   // grid points
    double lo, hi;    // every value of the stretch lies in [lo, hi]
  };

  double at(int k) const;                       // the grid value, as Grid::at computes it
  int first_point_at_or_above(double x) const;  // grid_.points when there is none
  template <typename Visit>
  void walk(const Stretch& stretch, Visit&& visit) const;
  void cut_into_stretches();
  size_t plain_scan(double level) const;

  const PiecewiseCubic& curve_;
  Grid grid_;
  double step_;
  std::vector<Stretch> stretches_;  // empty: the plain scan
};

// LevelSearch(curve, grid).first_least(level).
size_t first_least_on_grid(const PiecewiseCubic& curve, const Grid& grid, double level);

}  // namespace kinvera::numerics
