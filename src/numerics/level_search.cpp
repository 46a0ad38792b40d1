#include "numerics/level_search.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kinvera::numerics {

LevelSearch::LevelSearch(std::vector<double> values) : values_(std::move(values)) {
  if (values_.empty()) throw std::invalid_argument("no grid values to search");
  const auto nan =
      std::find_if(values_.begin(), values_.end(), [](double v) { return std::isnan(v); });
  first_nan_ = static_cast<size_t>(nan - values_.begin());
  const size_t blocks = (values_.size() + kBlock - 1) / kBlock;
  block_min_.resize(blocks);
  block_max_.resize(blocks);
  for (size_t b = 0; b < blocks; ++b) {
    const auto begin = values_.begin() + static_cast<long>(b * kBlock);
    const auto end =
        values_.begin() + static_cast<long>(std::min(values_.size(), (b + 1) * kBlock));
    const auto [lo, hi] = std::minmax_element(begin, end);
    block_min_[b] = *lo;
    block_max_[b] = *hi;
  }
}

size_t LevelSearch::first_least(double level) const {
  if (first_nan_ < values_.size()) return first_nan_;
  size_t best = 0;
  double best_value = std::numeric_limits<double>::infinity();
  for (size_t b = 0; b < block_min_.size(); ++b) {
    // Least squared difference any value of the block can have.
    double bound = 0;
    if (level < block_min_[b]) {
      bound = (block_min_[b] - level) * (block_min_[b] - level);
    } else if (level > block_max_[b]) {
      bound = (level - block_max_[b]) * (level - block_max_[b]);
    }
    if (bound >= best_value) continue;  // equal values further on lose to the earlier one
    const size_t end = std::min(values_.size(), (b + 1) * kBlock);
    for (size_t k = b * kBlock; k < end; ++k) {
      const double d = values_[k] - level;
      const double squared = d * d;
      if (squared < best_value) {
        best_value = squared;
        best = k;
      }
    }
  }
  return best;
}

}  // namespace kinvera::numerics
