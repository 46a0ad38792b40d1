// How far the chart reaches. Its axis ends are whole numbers that it holds exactly, up to 2^53; a
// view refuses a curve beyond them, and the analyses refuse a run beyond them, in the same words.
#pragma once

#include <cmath>
#include <string>

#include "numerics/whole.hpp"

namespace kinvera::numerics {

// The largest whole axis end: the chart holds whole numbers exactly up to 2^53 and refuses any
// beyond.
inline constexpr long long kLargestAxisEnd = 1LL << 53;

// Whether an axis end is a whole number that the chart holds.
inline bool fits_the_chart(double end) {
  return std::fabs(end) <= static_cast<double>(kLargestAxisEnd);
}

// Why a curve or a run is refused, after its name: "its Temperature(K) reaches 1e+300, beyond what
// the chart can show".
inline std::string beyond_the_chart(const std::string& quantity, double value) {
  return "its " + quantity + " reaches " + number_text(value) + ", beyond what the chart can show";
}

}  // namespace kinvera::numerics
