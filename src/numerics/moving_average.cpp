/*
 * Sums each window directly, so the work grows with the number of values times n.
 */
#include "numerics/moving_average.hpp"

#include <stdexcept>
#include <string>

namespace kinvera::numerics {

std::vector<double> moving_average(std::span<const double> values, int n) {
  const long count = static_cast<long>(values.size());
  if (n < 1 || n > count) {
    throw std::invalid_argument("the moving-average window must hold 1 to " +
                                std::to_string(count) + " values, got " + std::to_string(n));
  }
  const double weight = 1.0 / n;
  // With an even n the window reaches one place further back than forward: n = 4 gives half = 2
  // and covers k − 2 to k + 1.
  const long half = n / 2;
  std::vector<double> out(values.size());
  for (long k = 0; k < count; ++k) {
    double sum = 0;
    for (long m = k - half; m < k - half + n; ++m) {
      if (m >= 0 && m < count) sum += values[static_cast<size_t>(m)] * weight;
    }
    out[static_cast<size_t>(k)] = sum;
  }
  return out;
}

}  // namespace kinvera::numerics
