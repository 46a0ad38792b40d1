// Where a curve on a fine grid comes nearest to a level: the grid point of least squared
// difference, the first of equal ones, found without keeping more than the curve's values.
#pragma once

#include <span>
#include <vector>

#include "numerics/iso_temperature.hpp"
#include "numerics/piecewise_cubic.hpp"

namespace kinvera::numerics {

// Many levels searched on one curve: its values on the grid are made once, and each level then
// finds the same index as first_least_squared_difference(values, level) (iso_temperature.hpp):
// the first of equal least (v − level)², a NaN value counting as the least. Blocks of values whose
// range lies farther from the level than the best point so far are skipped, which is exact, since
// (v − level)² rises with the distance in floating point too; the nearest block is searched first.
class LevelSearch {
 public:
  explicit LevelSearch(std::vector<double> values);
  // The curve's values at the grid points, as curve.at_sorted(grid.values()) gives them.
  LevelSearch(const PiecewiseCubic& curve, const Grid& grid);

  size_t first_least(double level) const;
  size_t size() const { return values_.size(); }

 private:
  static constexpr size_t kBlock = 256;
  void index_blocks();
  double bound(size_t block, double level) const;
  // Updates (best, best_value) over the block; the first index wins among equal values.
  void search_block(size_t block, double level, size_t& best, double& best_value) const;

  std::vector<double> values_;
  std::vector<double> block_min_;
  std::vector<double> block_max_;
  size_t first_nan_ = 0;  // values_.size() when there is none
};

// The same as LevelSearch(curve, grid).first_least(level) for one level, keeping nothing.
size_t first_least_on_grid(const PiecewiseCubic& curve, const Grid& grid, double level);

}  // namespace kinvera::numerics
