// Centred moving average over `n` values, as numpy's convolve with n weights of 1/n in mode
// "same": output k averages the values k − ⌊n/2⌋ … k − ⌊n/2⌋ + n − 1; positions beyond either end
// contribute nothing and the divisor stays n, so the ends are drawn toward zero.
#pragma once

#include <span>
#include <vector>

namespace kinvera::numerics {

// Throws std::invalid_argument unless 1 <= n <= values.size().
std::vector<double> moving_average(std::span<const double> values, int n);

}  // namespace kinvera::numerics
