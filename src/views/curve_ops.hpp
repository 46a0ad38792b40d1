// What the views do to the points of a curve before it is shown: the log-time axis, the points
// that a derivative or a smoothing can use, difference quotients and the scaled storage of the
// method views. Plain C++, so that the rules can be checked without a window.
#pragma once

#include <cmath>
#include <limits>
#include <span>
#include <stdexcept>
#include <vector>

#include "numerics/whole.hpp"

namespace kinvera::views {

struct Points {
  std::vector<double> x;
  std::vector<double> y;
};

// The points of a log-time view: x = log10(t) for every t > 0, with its y. A run starts at
// t = 0, which has no logarithm; such points are left out, not refused.
inline Points log_time_points(std::span<const double> t, std::span<const double> y) {
  if (t.size() != y.size()) throw std::logic_error("a curve has x and y of different lengths");
  Points kept;
  for (size_t i = 0; i < t.size(); ++i) {
    if (!(t[i] > 0)) continue;
    kept.x.push_back(std::log10(t[i]));
    kept.y.push_back(y[i]);
  }
  return kept;
}

// The points whose x exceeds every earlier x, with finite x and y. Measured temperatures repeat
// and fall back now and then; a smoothing spline and a difference quotient need x to rise.
inline Points rising_points(std::span<const double> x, std::span<const double> y) {
  if (x.size() != y.size()) throw std::logic_error("a curve has x and y of different lengths");
  Points kept;
  bool any = false;
  double highest = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    if (!std::isfinite(x[i])) continue;
    const bool rises = !any || x[i] > highest;
    if (rises) highest = x[i];
    any = true;
    if (rises && std::isfinite(y[i])) {
      kept.x.push_back(x[i]);
      kept.y.push_back(y[i]);
    }
  }
  return kept;
}

// dy/dx between neighbours, one value fewer than the curve has points, at x without its last.
inline Points difference_quotients(const Points& curve) {
  Points d;
  for (size_t k = 0; k + 1 < curve.x.size(); ++k) {
    d.x.push_back(curve.x[k]);
    d.y.push_back((curve.y[k + 1] - curve.y[k]) / (curve.x[k + 1] - curve.x[k]));
  }
  return d;
}

// The method views store 1/T and their y values times 100000, the derivative stores dy/dx times
// 1000, each cut toward zero to a whole number: 1.30103 is stored as 130102 (the product is just
// below 130103), -10.123456 as -1012345. Throws std::invalid_argument for a product that is not
// finite and numerics::OutOfRange for one beyond 64 bits.
inline long long scaled_whole(double value, double factor) {
  return numerics::whole_part_within<long long>(value * factor, "a plotted value",
                                                std::numeric_limits<long long>::min(),
                                                std::numeric_limits<long long>::max());
}

}  // namespace kinvera::views
