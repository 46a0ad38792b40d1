// Many levels searched on one curve: the values of a conversion spline on a fine grid are made
// once per run, and each level then finds the first grid point of least squared difference.
#pragma once

#include <span>
#include <vector>

namespace kinvera::numerics {

class LevelSearch {
 public:
  explicit LevelSearch(std::vector<double> values);

  // The same index as first_least_squared_difference(values, level) (iso_temperature.hpp): the
  // first of equal least (v − level)², a NaN value counting as the least. Blocks of values whose
  // range lies farther from the level than the best point so far are skipped, which is exact:
  // (v − level)² rises with the distance in floating point too.
  size_t first_least(double level) const;

  size_t size() const { return values_.size(); }

 private:
  static constexpr size_t kBlock = 128;
  std::vector<double> values_;
  std::vector<double> block_min_;
  std::vector<double> block_max_;
  size_t first_nan_;  // values_.size() when there is none
};

}  // namespace kinvera::numerics
