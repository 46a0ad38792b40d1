#include "numerics/exponential_integral.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/whole.hpp"

namespace kinvera::numerics {
namespace {

constexpr double kEulerGamma = 0.57721566490153286061;
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// E1(z) = −Ei(−z) for z > 0.
double e1(double z) {
  if (z < 1) {
    // −γ − ln z − Σ (−z)^k / (k·k!)
    double sum = 0;
    double power = 1;  // (−z)^k / k!
    for (int k = 1; k < 100; ++k) {
      power *= -z / k;
      const double term = power / k;
      sum += term;
      if (std::fabs(term) < kEpsilon * std::fabs(sum)) break;
    }
    return -kEulerGamma - std::log(z) - sum;
  }
  // e^{−z}/(z + 1 − 1²/(z + 3 − 2²/(z + 5 − …))), evaluated from the bottom up, which keeps the
  // rounding error to a few units in the last place; the depth suffices for 1e-16 at z >= 1.
  const int depth = 12 + clamped_whole_part<int>(150 / z, 0, 148);  // at most 160
  double tail = 0;
  for (int i = depth; i > 0; --i) tail = -static_cast<double>(i) * i / (z + 2 * i + 1 + tail);
  return std::exp(-z) / (z + 1 + tail);
}

// Ei(x) for x > 0.
double ei_positive(double x) {
  if (x <= 40) {
    // γ + ln x + Σ x^k / (k·k!): all terms positive, so the sum loses nothing.
    double sum = 0;
    double power = 1;  // x^k / k!
    for (int k = 1; k < 500; ++k) {
      power *= x / k;
      const double term = power / k;
      sum += term;
      if (term < kEpsilon * sum) break;
    }
    return kEulerGamma + std::log(x) + sum;
  }
  // Asymptotic series e^x/x · Σ k!/x^k, summed while its terms fall.
  double sum = 1;
  double term = 1;
  for (int k = 1; k < 100; ++k) {
    const double next = term * k / x;
    if (next >= term) break;
    term = next;
    sum += term;
    if (term < kEpsilon * sum) break;
  }
  return std::exp(x) / x * sum;
}

}  // namespace

double expi(double x) {
  if (std::isnan(x)) return x;
  if (x == 0) return -std::numeric_limits<double>::infinity();
  if (std::isinf(x)) return x > 0 ? x : 0.0;
  if (x < 0) return -e1(-x);
  return ei_positive(x);
}

}  // namespace kinvera::numerics
