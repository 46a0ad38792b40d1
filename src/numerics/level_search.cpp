#include "numerics/level_search.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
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

namespace {

// The plain scan: every grid point in order.
size_t first_least_by_walk(const PiecewiseCubic& curve, const Grid& grid, double level) {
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

// The grid points [begin, end) that lie in one interval of the curve, with the least squared
// difference from the level that any value computed there can have.
struct Stretch {
  size_t interval;
  int begin, end;
  double bound;
};

class AscendingGrid {
 public:
  explicit AscendingGrid(const Grid& grid) : grid_(grid), step_(grid.step()) {}
  // The grid value, computed as Grid::at computes it.
  double at(int k) const { return k == grid_.points - 1 ? grid_.at(k) : k * step_ + grid_.lower; }
  // The first point at or above `x` (points when there is none); the values never fall.
  int first_at_or_above(double x) const {
    int lo = 0, hi = grid_.points;
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (at(mid) >= x) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    return lo;
  }
  int points() const { return grid_.points; }

 private:
  const Grid& grid_;
  double step_;
};

// A lower bound of (v − level)² over the values the curve's Horner form gives on the stretch:
// on s ∈ [a, b] the cubic stays within |c0|S³ + |c1|S² + |c2|S of c3, S = max(|a|, |b|), and the
// rounding of Horner's rule is far inside the allowance added to that.
double stretch_bound(const std::array<double, 4>& c, double a, double b, double level) {
  const double S = std::max(std::fabs(a), std::fabs(b));
  const double spread = ((std::fabs(c[0]) * S + std::fabs(c[1])) * S + std::fabs(c[2])) * S;
  const double allowance = spread * (1 + 1e-12) + 1e-13 * (std::fabs(c[3]) + spread);
  const double lo = c[3] - allowance, hi = c[3] + allowance;
  if (level < lo) return (lo - level) * (lo - level);
  if (level > hi) return (level - hi) * (level - hi);
  return std::isnan(lo) || std::isnan(hi) ? std::numeric_limits<double>::quiet_NaN() : 0.0;
}

// The stretches that walk_grid gives the intervals of the curve, in grid order; nothing where a
// bound is undefined.
std::optional<std::vector<Stretch>> stretches_of(const PiecewiseCubic& curve,
                                                 const AscendingGrid& points, double level) {
  const size_t last = curve.x.size() - 2;
  std::vector<Stretch> stretches;
  int begin = 0;
  for (size_t i = curve.interval_of(points.at(0)); begin < points.points(); ++i) {
    const int end = i < last ? points.first_at_or_above(curve.x[i + 1]) : points.points();
    if (end == begin) continue;  // an interval shorter than a grid step
    const double a = points.at(begin) - curve.x[i], b = points.at(end - 1) - curve.x[i];
    const double bound = stretch_bound(curve.coeff[i], a, b, level);
    if (std::isnan(bound)) return std::nullopt;
    stretches.push_back({i, begin, end, bound});
    begin = end;
  }
  return stretches;
}

}  // namespace

size_t first_least_on_grid(const PiecewiseCubic& curve, const Grid& grid, double level) {
  if (grid.points < 1) throw std::invalid_argument("a grid needs at least one point");
  // Where the intervals are about as many as the points, the plain scan is as quick.
  const bool worth_it = grid.points >= 64 && grid.lower <= grid.upper && std::isfinite(level) &&
                        curve.interval_of(grid.upper) - curve.interval_of(grid.lower) <=
                            static_cast<size_t>(grid.points / 16);
  if (!worth_it) return first_least_by_walk(curve, grid, level);
  const AscendingGrid points(grid);
  const auto stretches = stretches_of(curve, points, level);
  if (!stretches) return first_least_by_walk(curve, grid, level);

  // Search the stretch that can come nearest first, then those that can still beat it.
  size_t best = static_cast<size_t>(points.points());
  double best_value = std::numeric_limits<double>::infinity();
  bool found_nan = false;
  const auto search = [&](const Stretch& stretch) {
    const auto& c = curve.coeff[stretch.interval];
    for (int k = stretch.begin; k < stretch.end; ++k) {
      const double s = points.at(k) - curve.x[stretch.interval];
      const double d = ((c[0] * s + c[1]) * s + c[2]) * s + c[3] - level;
      const double squared = d * d;
      const size_t index = static_cast<size_t>(k);
      if (squared < best_value || (squared == best_value && index < best)) {
        best_value = squared;
        best = index;
      }
      found_nan = found_nan || std::isnan(squared);
    }
  };
  const auto nearest =
      std::min_element(stretches->begin(), stretches->end(),
                       [](const Stretch& x, const Stretch& y) { return x.bound < y.bound; });
  search(*nearest);
  for (auto it = stretches->begin(); it != stretches->end(); ++it) {
    const bool beaten = it->bound > best_value ||
                        (it->bound == best_value && static_cast<size_t>(it->begin) > best);
    if (it != nearest && !beaten) search(*it);
  }
  if (found_nan) return first_least_by_walk(curve, grid, level);  // the plain scan's NaN rule
  return best;
}

}  // namespace kinvera::numerics
