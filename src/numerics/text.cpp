/*
 * Rounds to decimals by printing and reading back, which avoids the error of scaling by a power of
 * ten, and scales only for negative digits. Float text is laid out by hand from the shortest
 * round-trip digits and their decimal exponent.
 */
#include "numerics/text.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kinvera::numerics {

double round_to(double value, int digits) {
  if (!std::isfinite(value) || digits > 300) return value;
  if (digits < 0) {
    const double scale = std::pow(10.0, -digits);
    // 1250 with digits = -2 becomes 12.5, goes to the even 12 in the default rounding mode and
    // returns 1200.
    return std::nearbyint(value / scale) * scale;
  }
  // glibc prints the exact binary value rounded to nearest, ties to even.
  char buffer[512];
  const int n = std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
  // Text too long for the buffer needs over 200 digits before the point; such a double is already
  // whole, so it is returned unchanged.
  if (n <= 0 || n >= static_cast<int>(sizeof buffer)) return value;
  return std::strtod(buffer, nullptr);
}

std::string float_text(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";

  // Shortest round-trip digits, from the scientific form d.dddde±X.
  char sci[64] = {};
  const auto result =
      std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific);
  *result.ptr = '\0';
  std::string digits;
  const char* p = sci;
  for (; p < result.ptr && *p != 'e'; ++p) {
    if (*p != '.') digits.push_back(*p);
  }
  // p stands on the 'e', so 1.5e-05 leaves the digits "15" and the exponent -5.
  const int exponent = std::atoi(p + 1);

  std::string out = value < 0 ? "-" : "";
  if (exponent < -4 || exponent >= 16) {
    out.push_back(digits[0]);
    if (digits.size() > 1) {
      out.push_back('.');
      out.append(digits, 1, std::string::npos);
    }
    char exp_text[16];
    std::snprintf(exp_text, sizeof exp_text, "e%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    out.append(exp_text);
  } else if (exponent < 0) {
    out.append("0.");
    // 0.00123 has exponent -3, so two zeros go before "123".
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out.append(digits);
  } else {
    const size_t int_len = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= int_len) {
      out.append(digits);
      // 1200 has digits "12" and int_len 4, so two zeros fill it up to "1200.0".
      out.append(int_len - digits.size(), '0');
      out.append(".0");
    } else {
      out.append(digits, 0, int_len);
      out.push_back('.');
      out.append(digits, int_len, std::string::npos);
    }
  }
  return out;
}

}  // namespace kinvera::numerics
