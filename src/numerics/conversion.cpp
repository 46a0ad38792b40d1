/*
 * Turns a mass curve into conversion values, and offers slope and minimum searches for sampled
 * curves. Both conversion forms take their bounds from extremes, so both throw on an empty curve.
 */
#include "numerics/conversion.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kinvera::numerics {
namespace {

std::pair<double, double> extremes(std::span<const double> G) {
  if (G.empty()) throw std::invalid_argument("a mass curve needs at least one value");
  const auto [lo, hi] = std::minmax_element(G.begin(), G.end());
  return {*lo, *hi};
}

}  // namespace

std::vector<double> conversion_from_mass(std::span<const double> G) {
  const auto [lo, hi] = extremes(G);
  std::vector<double> alpha(G.size());
  // Masses 10, 8, 6 give 0, 0.5, 1. A flat curve divides 0 by 0 and yields NaN without an
  // exception.
  for (size_t k = 0; k < G.size(); ++k) alpha[k] = (hi - G[k]) / (hi - lo);
  return alpha;
}

std::vector<double> conversion_from_mass_e1641(std::span<const double> G) {
  const auto [lo, hi] = extremes(G);
  std::vector<double> alpha(G.size());
  for (size_t k = 0; k < G.size(); ++k) alpha[k] = 1 - (G[k] - lo) / (hi - lo);
  return alpha;
}

std::vector<double> difference_quotients(std::span<const double> y, std::span<const double> x) {
  if (x.size() != y.size() || x.size() < 2) {
    throw std::invalid_argument("difference quotients need two curves of the same length >= 2");
  }
  std::vector<double> q(x.size() - 1);
  // Two equal neighbouring x values give an infinity or a NaN here, not an exception.
  for (size_t k = 0; k + 1 < x.size(); ++k) q[k] = (y[k + 1] - y[k]) / (x[k + 1] - x[k]);
  return q;
}

size_t first_minimum(std::span<const double> values) {
  if (values.empty()) throw std::invalid_argument("no values to search");
  size_t best = 0;
  for (size_t k = 0; k < values.size(); ++k) {
    // Needs its own test, since comparisons with a NaN are false and would pass over it.
    if (std::isnan(values[k])) return k;
    if (values[k] < values[best]) best = k;
  }
  return best;
}

}  // namespace kinvera::numerics
