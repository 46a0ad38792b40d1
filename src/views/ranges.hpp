// Axis ranges of the views: the extremes of the curves on show and the margins around them.
// Plain C++, so that the numeric rules can be checked without a window.
#pragma once

#include <cmath>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "numerics/chart_reach.hpp"
#include "numerics/whole.hpp"

namespace kinvera::views {

// Low and high ends of one axis.
struct Span {
  double low = 0;
  double high = 0;
};

// (x low, x high, y low, y high) of a set of curves.
struct AxisBounds {
  Span x;
  Span y;
};

// A range with 2 units of the quantity itself on each side: (0, 10) gives (-2, 12).
inline Span padded(Span range) {
  return {range.low - 2, range.high + 2};
}

// Smallest and largest value of all series joined end to end, by one pass from the first value
// that moves only to a strictly smaller (larger) one. A value that is not a number is passed
// over, unless it is the very first. Throws std::invalid_argument when there is no value at all.
inline Span extremes(std::span<const std::vector<double>> series) {
  bool started = false;
  Span found;
  for (const std::vector<double>& values : series) {
    for (double v : values) {
      if (!started) {
        found = {v, v};
        started = true;
      } else if (v < found.low) {
        found.low = v;
      } else if (v > found.high) {
        found.high = v;
      }
    }
  }
  if (!started) throw std::invalid_argument("there is no curve value to set the axes by");
  return found;
}

// The padded extremes of x and of y over all curves.
inline AxisBounds padded_bounds(std::span<const std::vector<double>> xs,
                                std::span<const std::vector<double>> ys) {
  return {padded(extremes(xs)), padded(extremes(ys))};
}

using numerics::fits_the_chart;
using numerics::kLargestAxisEnd;

// A range end cut to a whole number toward zero, as the chart's integer ranges take it:
// 2.9 gives 2 and -1.7 gives -1. Throws std::invalid_argument for a value that is not finite and
// numerics::OutOfRange for one beyond ±kLargestAxisEnd.
inline long long whole(double value) {
  return numerics::whole_part_within<long long>(value, "an axis end", -kLargestAxisEnd,
                                                kLargestAxisEnd);
}

// The first series that holds `value` (the curve whose extreme sets an axis end; a NaN holds a
// NaN), or the number of series when none does.
inline size_t holder_of(std::span<const std::vector<double>> series, double value) {
  for (size_t k = 0; k < series.size(); ++k) {
    for (double v : series[k]) {
      if (v == value || (std::isnan(v) && std::isnan(value))) return k;
    }
  }
  return series.size();
}

// A range widened to the next whole numbers outside it: (-1.3, 1.78) gives (-2, 2).
inline Span outward(Span range) {
  return {std::floor(range.low), std::ceil(range.high)};
}

}  // namespace kinvera::views
