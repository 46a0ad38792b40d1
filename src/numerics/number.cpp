/*
 * Does arithmetic on doubles tagged with a kind: the result's kind comes from both operands, and
 * the values are combined as plain doubles. Rounding and truncation branch on the same tag, and
 * tick_rounding chooses between them by the value's size and sign.
 */
#include "numerics/number.hpp"

#include <cmath>
#include <cstdio>

#include "numerics/text.hpp"

namespace kinvera::numerics {
namespace {

using Kind = Number::Kind;

Kind promoted(Number a, Number b) {
  if (a.kind == Kind::Float64 || b.kind == Kind::Float64) return Kind::Float64;
  if (a.kind == Kind::Float || b.kind == Kind::Float) return Kind::Float;
  return Kind::Int;
}

// An Int goes through Number::integer, which turns a negative zero into plain 0: 0 * -5 is -0.0 as
// a double and would otherwise print as "-0".
Number make(Kind kind, double value) {
  return kind == Kind::Int ? Number::integer(value) : Number{kind, value};
}

// The array library's power of ten for rounding: exact up to 10^22.
double power_of_ten(int digits) {
  double result = 1;
  for (int i = 0; i < digits; ++i) result *= 10;
  return result;
}

}  // namespace

Number operator+(Number a, Number b) {
  return make(promoted(a, b), a.value + b.value);
}
Number operator-(Number a, Number b) {
  return make(promoted(a, b), a.value - b.value);
}
Number operator*(Number a, Number b) {
  return make(promoted(a, b), a.value * b.value);
}

Number operator/(Number a, Number b) {
  const Kind kind = promoted(a, b);
  if (b.value == 0 && kind != Kind::Float64) {
    throw ZeroDivision(kind == Kind::Int ? "division by zero" : "float division by zero");
  }
  // Two Ints give a Float, so 6 / 3 is 2.0 and its text keeps the decimal.
  return {kind == Kind::Int ? Kind::Float : kind, a.value / b.value};
}

Number round(Number a, int digits) {
  switch (a.kind) {
    case Kind::Int:
      return a;
    case Kind::Float:
      return Number::real(round_to(a.value, digits));
    case Kind::Float64: {
      if (digits < 0) return Number::float64(round_to(a.value, digits));
      const double scale = power_of_ten(digits);
      // In the default rounding mode 0.125 to two digits scales to 12.5, goes to the even 12 and
      // comes back as 0.12.
      return Number::float64(std::nearbyint(a.value * scale) / scale);
    }
  }
  return a;
}

Number truncate(Number a) {
  if (a.is_int()) return a;
  if (std::isnan(a.value)) throw std::domain_error("cannot convert float NaN to integer");
  if (std::isinf(a.value)) throw std::overflow_error("cannot convert float infinity to integer");
  return Number::integer(std::trunc(a.value));
}

std::string text(Number a) {
  if (!a.is_int()) return float_text(a.value);
  // Every whole double prints exactly with no decimals.
  char buffer[400];
  // The largest double has 309 digits before the point, so the buffer holds every finite value
  // with its sign.
  std::snprintf(buffer, sizeof buffer, "%.0f", a.value);
  return buffer;
}

Number tick_rounding(Number a) {
  if (a.is_int()) return a;
  const double v = a.value;
  // This test looks at the signed value: 250.37 becomes the Int 250, while -250.37 goes on to the
  // next line and keeps one decimal.
  if (v > 100) return truncate(a);
  if (std::fabs(v) > 10) return round(a, 1);
  if (std::fabs(v) > 0.1) return round(a, 2);
  if (v < 0) return round(a, 2);  // -0.1 up to 0; negative zero goes on
  return round(a, 5);
}

}  // namespace kinvera::numerics
