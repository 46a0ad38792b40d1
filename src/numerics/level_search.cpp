#include "numerics/level_search.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "numerics/whole.hpp"

namespace kinvera::numerics {
namespace {

constexpr int kStretchPoints = 64;  // fewest grid points of a stretch, where the intervals allow

double horner(const std::array<double, 4>& c, double s) {
  return ((c[0] * s + c[1]) * s + c[2]) * s + c[3];
}

// A range holding every value Horner's rule gives for s in [a, b]: within |c0|S³ + |c1|S² + |c2|S
// of c3, S = max(|a|, |b|), widened far beyond the rounding of the rule.
std::array<double, 2> value_range(const std::array<double, 4>& c, double a, double b) {
  const double S = std::max(std::fabs(a), std::fabs(b));
  const double spread = ((std::fabs(c[0]) * S + std::fabs(c[1])) * S + std::fabs(c[2])) * S;
  const double allowance = spread * (1 + 1e-12) + 1e-13 * (std::fabs(c[3]) + spread);
  return {c[3] - allowance, c[3] + allowance};
}

double squared_distance(double level, double lo, double hi) {
  if (level < lo) return (lo - level) * (lo - level);
  if (level > hi) return (level - hi) * (level - hi);
  return 0;
}

}  // namespace

LevelSearch::LevelSearch(const PiecewiseCubic& curve, const Grid& grid)
    : curve_(curve), grid_(grid), step_(grid.step()) {
  if (grid.points < 1) throw std::invalid_argument("a grid needs at least one point");
  if (curve.x.size() < 2) throw std::logic_error("a piecewise cubic needs two breakpoints");
  if (grid.lower <= grid.upper) cut_into_stretches();
}

double LevelSearch::at(int k) const {
  return k == grid_.points - 1 ? grid_.at(k) : k * step_ + grid_.lower;
}

// The points of a stretch in order with their values, each in the interval that
// PiecewiseCubic::at_sorted gives it: the last breakpoint at or below it.
template <typename Visit>
void LevelSearch::walk(const Stretch& stretch, Visit&& visit) const {
  const size_t last = curve_.x.size() - 2;
  size_t i = stretch.interval;
  for (int k = stretch.begin; k < stretch.end; ++k) {
    const double v = at(k);
    while (i < last && v >= curve_.x[i + 1]) ++i;
    visit(static_cast<size_t>(k), horner(curve_.coeff[i], v - curve_.x[i]));
  }
}

int LevelSearch::first_point_at_or_above(double x) const {
  const int points = grid_.points;
  if (!(x > grid_.lower)) return 0;
  if (!(x <= grid_.upper)) return points;
  // Near (x − lower)/step, then settled on the grid values themselves.
  int k = points - 1;
  if (step_ > 0) k = clamped_whole_part<int>(std::ceil((x - grid_.lower) / step_), 0, k);
  while (k > 0 && at(k - 1) >= x) --k;
  while (k < points && at(k) < x) ++k;
  return k;
}

void LevelSearch::cut_into_stretches() {
  const size_t last = curve_.x.size() - 2;
  constexpr double kNone = std::numeric_limits<double>::infinity();
  size_t i = curve_.interval_of(at(0));
  Stretch stretch{i, 0, 0, kNone, -kNone};
  for (int begin = 0; begin < grid_.points; ++i) {
    // The points of interval i: up to its upper breakpoint.
    const int end = i == last ? grid_.points : first_point_at_or_above(curve_.x[i + 1]);
    if (end == begin) {
      if (stretch.begin == begin) stretch.interval = i + 1;  // none here: start further on
      continue;
    }
    const auto [lo, hi] =
        value_range(curve_.coeff[i], at(begin) - curve_.x[i], at(end - 1) - curve_.x[i]);
    if (!(lo <= hi)) {  // an undefined range: leave every level to the plain scan
      stretches_.clear();
      return;
    }
    stretch.lo = std::min(stretch.lo, lo);
    stretch.hi = std::max(stretch.hi, hi);
    stretch.end = begin = end;
    if (stretch.end - stretch.begin >= kStretchPoints || end == grid_.points) {
      stretches_.push_back(stretch);
      stretch = {i + 1, end, end, kNone, -kNone};
    }
  }
}

size_t LevelSearch::plain_scan(double level) const {
  size_t best = 0;
  double best_value = std::numeric_limits<double>::infinity();
  bool found_nan = false;
  const Stretch all{curve_.interval_of(at(0)), 0, grid_.points, 0, 0};
  const auto visit = [&](size_t k, double value) {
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
  };
  if (grid_.lower <= grid_.upper) {
    walk(all, visit);
  } else {  // a falling grid: every point looked up on its own
    for (int k = 0; k < grid_.points; ++k) visit(static_cast<size_t>(k), curve_(at(k)));
  }
  return best;
}

size_t LevelSearch::first_least(double level) const {
  if (stretches_.empty() || !std::isfinite(level)) return plain_scan(level);
  size_t best = static_cast<size_t>(grid_.points);
  double best_value = std::numeric_limits<double>::infinity();
  bool found_nan = false;
  const auto search = [&](const Stretch& stretch) {
    walk(stretch, [&](size_t k, double value) {
      const double d = value - level;
      const double squared = d * d;
      if (squared < best_value || (squared == best_value && k < best)) {
        best_value = squared;
        best = k;
      }
      found_nan = found_nan || std::isnan(squared);
    });
  };
  // The stretch that can come nearest first, then those that can still hold a better point.
  const auto nearest = std::min_element(
      stretches_.begin(), stretches_.end(), [level](const Stretch& x, const Stretch& y) {
        return squared_distance(level, x.lo, x.hi) < squared_distance(level, y.lo, y.hi);
      });
  search(*nearest);
  for (auto it = stretches_.begin(); it != stretches_.end(); ++it) {
    const double least = squared_distance(level, it->lo, it->hi);
    const bool beaten =
        least > best_value || (least == best_value && static_cast<size_t>(it->begin) > best);
    if (it != nearest && !beaten) search(*it);
  }
  return found_nan ? plain_scan(level) : best;
}

size_t first_least_on_grid(const PiecewiseCubic& curve, const Grid& grid, double level) {
  return LevelSearch(curve, grid).first_least(level);
}

}  // namespace kinvera::numerics
