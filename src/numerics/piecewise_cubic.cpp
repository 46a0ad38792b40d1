/*
 * Finds the interval that holds a point and evaluates its cubic in the distance from the left
 * breakpoint. Single points use a binary search, while at_sorted carries the interval index from
 * point to point.
 */
#include "numerics/piecewise_cubic.hpp"

#include <algorithm>
#include <stdexcept>

namespace kinvera::numerics {
namespace {

double horner(const std::array<double, 4>& c, double s) {
  return ((c[0] * s + c[1]) * s + c[2]) * s + c[3];
}

}  // namespace

size_t PiecewiseCubic::interval_of(double v) const {
  if (x.size() < 2) throw std::logic_error("a piecewise cubic needs two breakpoints");
  // Last breakpoint <= v, kept inside [0, n - 2]; NaN lands in the first interval.
  const auto it = std::upper_bound(x.begin() + 1, x.end() - 1, v);
  // The search leaves out both end breakpoints, so for x = {0, 1, 2} a v of 5 gives interval 1 and
  // a v of -3 gives interval 0.
  return static_cast<size_t>(it - x.begin()) - 1;
}

double PiecewiseCubic::operator()(double v) const {
  const size_t i = interval_of(v);
  return horner(coeff[i], v - x[i]);
}

std::vector<double> PiecewiseCubic::at_sorted(std::span<const double> points) const {
  std::vector<double> values(points.size());
  if (points.empty()) return values;
  size_t i = interval_of(points.front());
  const size_t last = x.size() - 2;
  for (size_t k = 0; k < points.size(); ++k) {
    const double v = points[k];
    // The walk below only moves forward, so a falling point needs a fresh lookup; the negated test
    // also catches a NaN here or just before.
    if (k > 0 && !(v >= points[k - 1])) i = interval_of(v);  // not ascending here: look it up
    while (i < last && v >= x[i + 1]) ++i;
    values[k] = horner(coeff[i], v - x[i]);
  }
  return values;
}

}  // namespace kinvera::numerics
