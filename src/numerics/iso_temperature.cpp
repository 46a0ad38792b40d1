/*
 * Finds the grid temperature at which a conversion spline comes nearest to a level, by evaluating
 * the whole grid and scanning it once. Grid::values throws for a grid without points, so the scan
 * gets at least one value.
 */
#include "numerics/iso_temperature.hpp"

#include <cmath>
#include <stdexcept>

namespace kinvera::numerics {

std::vector<double> Grid::values() const {
  if (points < 1) throw std::invalid_argument("a grid needs at least one point");
  std::vector<double> out(static_cast<size_t>(points));
  for (int k = 0; k < points; ++k) out[static_cast<size_t>(k)] = at(k);
  return out;
}

size_t first_least_squared_difference(std::span<const double> values, double level) {
  if (values.empty()) throw std::invalid_argument("no grid values to search");
  size_t best = 0;
  double best_value = (values[0] - level) * (values[0] - level);
  if (std::isnan(best_value)) return 0;
  for (size_t k = 1; k < values.size(); ++k) {
    const double d = values[k] - level;
    const double squared = d * d;
    if (std::isnan(squared)) return k;
    // The strict comparison keeps the earlier index on a tie: values 0.25 and 0.75 at level 0.5
    // both give 0.0625, and index 0 stays.
    if (squared < best_value) {
      best_value = squared;
      best = k;
    }
  }
  return best;
}

double find_iso_temperature(const PiecewiseCubic& conversion, double level, const Grid& grid) {
  const std::vector<double> temperatures = grid.values();
  const std::vector<double> values = conversion.at_sorted(temperatures);
  return temperatures[first_least_squared_difference(values, level)];
}

}  // namespace kinvera::numerics
