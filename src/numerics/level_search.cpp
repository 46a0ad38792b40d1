#include "numerics/level_search.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kinvera::numerics {
namespace {

// The curve's values at the grid points in order, as PiecewiseCubic::at_sorted computes them.
template <typename Visit>
void walk_grid(const PiecewiseCubic& curve, const Grid& grid, Visit&& visit) {
  if (grid.points < 1) throw std::invalid_argument("a grid needs at least one point");
  const size_t last = curve.x.size() - 2;
  size_t i = curve.interval_of(grid.at(0));
  double previous = grid.at(0);
  const double step = grid.step();  // Grid::at's own step, computed once
  for (int k = 0; k < grid.points; ++k) {
    const double v = k == grid.points - 1 ? grid.at(k) : k * step + grid.lower;
    if (!(v >= previous)) i = curve.interval_of(v);
    while (i < last && v >= curve.x[i + 1]) ++i;
    const auto& c = curve.coeff[i];
    const double s = v - curve.x[i];
    visit(static_cast<size_t>(k), ((c[0] * s + c[1]) * s + c[2]) * s + c[3]);
    previous = v;
  }
}

}  // namespace

LevelSearch::LevelSearch(std::vector<double> values) : values_(std::move(values)) {
  index_blocks();
}

LevelSearch::LevelSearch(const PiecewiseCubic& curve, const Grid& grid) {
  values_.reserve(static_cast<size_t>(std::max(grid.points, 0)));
  walk_grid(curve, grid, [&](size_t, double value) { values_.push_back(value); });
  index_blocks();
}

void LevelSearch::index_blocks() {
  if (values_.empty()) throw std::invalid_argument("no grid values to search");
  first_nan_ = static_cast<size_t>(
      std::find_if(values_.begin(), values_.end(), [](double v) { return std::isnan(v); }) -
      values_.begin());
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

double LevelSearch::bound(size_t block, double level) const {
  if (level < block_min_[block]) return (block_min_[block] - level) * (block_min_[block] - level);
  if (level > block_max_[block]) return (level - block_max_[block]) * (level - block_max_[block]);
  return 0;
}

void LevelSearch::search_block(size_t block, double level, size_t& best, double& best_value) const {
  const size_t end = std::min(values_.size(), (block + 1) * kBlock);
  for (size_t k = block * kBlock; k < end; ++k) {
    const double d = values_[k] - level;
    const double squared = d * d;
    if (squared < best_value || (squared == best_value && k < best)) {
      best_value = squared;
      best = k;
    }
  }
}

size_t LevelSearch::first_least(double level) const {
  if (first_nan_ < values_.size()) return first_nan_;
  if (!std::isfinite(level)) return first_least_squared_difference(values_, level);
  // Start in the block that can come nearest, then visit the others that still can.
  size_t nearest = 0;
  for (size_t b = 1; b < block_min_.size(); ++b) {
    if (bound(b, level) < bound(nearest, level)) nearest = b;
  }
  size_t best = values_.size();
  double best_value = std::numeric_limits<double>::infinity();
  search_block(nearest, level, best, best_value);
  for (size_t b = 0; b < block_min_.size(); ++b) {
    if (b == nearest) continue;
    const double least = bound(b, level);
    if (least > best_value || (least == best_value && b * kBlock > best)) continue;
    search_block(b, level, best, best_value);
  }
  return best == values_.size() ? 0 : best;
}

size_t first_least_on_grid(const PiecewiseCubic& curve, const Grid& grid, double level) {
  size_t best = 0;
  double best_value = std::numeric_limits<double>::infinity();
  bool found_nan = false;
  walk_grid(curve, grid, [&](size_t k, double value) {
    const double d = value - level;
    const double squared = d * d;
    if (squared < best_value) {
      best_value = squared;
      best = k;
    } else if (std::isnan(squared) && !found_nan) {
      found_nan = true;  // the first NaN is the least: nothing after it counts
      best_value = -1;
      best = k;
    }
  });
  return best;
}

}  // namespace kinvera::numerics
