// A number as the chart records hold it: an int, a float, or the array library's float64 scalar.
// The three kinds add, divide and round differently, and an axis label shows whatever kind its
// arithmetic ends in ("75", "80.0"), so the chart computes its labels with this type.
#pragma once

#include <stdexcept>
#include <string>

namespace kinvera::numerics {

// Division of an int or a float by zero (a float64 divides to inf or nan instead).
class ZeroDivision : public std::domain_error {
 public:
  using std::domain_error::domain_error;
};

struct Number {
  enum class Kind { Int, Float, Float64 };

  Kind kind = Kind::Int;
  double value = 0;  // an Int is a whole number; only magnitudes up to 2^53 are exact

  static Number integer(double whole) { return {Kind::Int, whole == 0 ? 0.0 : whole}; }
  static Number real(double value) { return {Kind::Float, value}; }
  static Number float64(double value) { return {Kind::Float64, value}; }

  bool is_int() const { return kind == Kind::Int; }
};

// Largest whole number that an Int holds exactly.
inline constexpr double kExactIntLimit = 9007199254740992.0;  // 2^53

// Arithmetic with the interpreter's promotion: Int with Int stays Int (true division gives a
// Float), a Float makes a Float, a float64 makes a float64.
Number operator+(Number a, Number b);
Number operator-(Number a, Number b);
Number operator*(Number a, Number b);
// True division. Throws ZeroDivision for a zero divisor unless a float64 takes part.
Number operator/(Number a, Number b);

// round(value, digits): an Int comes back unchanged, a Float rounds its exact binary value to
// the nearest `digits`-decimal number (ties to even), a float64 rounds as the array library does
// (value × 10^digits to the nearest whole number, ties to even, divided back).
Number round(Number a, int digits);

// int(value), toward zero; an Int comes back unchanged. Throws std::overflow_error for an
// infinity and std::domain_error for a NaN.
Number truncate(Number a);

// The interpreter's text of the value: "75", "80.0", "1e-05", "-0.0", "nan".
std::string text(Number a);

// How many decimals an axis tick label keeps, by the value's size and sign:
//   an Int stays as it is;
//   above 100 the whole part only (as an Int); beyond ±10 one decimal; beyond ±0.1 two;
//   from -0.1 up to 0 (excluded) two; from 0 to 0.1 (and NaN) five.
Number tick_rounding(Number a);

// The text of a tick label for `value` (already multiplied by the axis factor).
inline std::string tick_label(Number value) {
  return text(tick_rounding(value));
}

}  // namespace kinvera::numerics
