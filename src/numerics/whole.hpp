// Whole numbers from floating-point values. Every conversion of a double to an integer type in the
// tool goes through one of these: a value read from a file (1e300 °C), handed in by a script
// (2**63, inf) or worked out from either is never cast beyond what its type holds, which would be
// undefined behaviour.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "numerics/text.hpp"

namespace kinvera::numerics {

// A value beyond the range it must lie in; the interpreter gets it as a ValueError.
class OutOfRange : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// The whole part of `value` (toward zero) as an Int, or nothing for a NaN, an infinity or a value
// beyond Int.
template <std::integral Int>
std::optional<Int> whole_part(double value) {
  // 2^digits is the first whole number beyond Int; it and its negative are exact doubles.
  constexpr double kBeyond = static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1) * 2.0;
  constexpr double kLowest = std::numeric_limits<Int>::is_signed ? -kBeyond : 0.0;
  const double whole = std::trunc(value);
  if (!(whole >= kLowest && whole < kBeyond)) return std::nullopt;
  return static_cast<Int>(whole);
}

// The text of a number in a message: a whole number within 64 bits as one ("2147483648",
// "9223372036854775808"), any other as the interpreter writes a float ("1e+30", "2.5", "inf").
inline std::string number_text(double value) {
  constexpr double kBeyond64Bits = 18446744073709551616.0;  // 2^64
  if (value == std::trunc(value) && std::fabs(value) < kBeyond64Bits) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", value == 0 ? 0.0 : value);
    return buffer;
  }
  return float_text(value);
}

// The whole part of `value` within [low, high]. Throws std::invalid_argument for a NaN or an
// infinity and OutOfRange for a finite value beyond the range, both naming `what` and the value:
// "the window must be a whole number from 1 to 2147483647, not 1e+30".
template <std::integral Int>
Int whole_part_within(double value, const std::string& what, Int low, Int high) {
  const std::optional<Int> whole = whole_part<Int>(value);
  if (whole && *whole >= low && *whole <= high) return *whole;
  const std::string text = what + " must be a whole number from " + std::to_string(low) + " to " +
                           std::to_string(high) + ", not " + number_text(value);
  if (!std::isfinite(value)) throw std::invalid_argument(text);
  throw OutOfRange(text);
}

// The whole part of `value` held within [low, high], for a value that only has to land beyond
// what can be seen (a pixel past the edge of a picture). A NaN gives `low`.
template <std::integral Int>
Int clamped_whole_part(double value, Int low, Int high) {
  if (std::isnan(value)) return low;
  if (value <= static_cast<double>(low)) return low;
  if (value >= static_cast<double>(high)) return high;
  return std::clamp(*whole_part<Int>(value), low, high);
}

}  // namespace kinvera::numerics
