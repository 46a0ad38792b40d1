// scipy's straight-line fit and its Nelder–Mead minimiser, with the objective written in C++.
#pragma once

#include <array>
#include <functional>
#include <span>

namespace kinvera::interop {

// scipy.stats.linregress(x, y). R² is rvalue².
struct LinearFit {
  double slope;
  double intercept;
  double rvalue;
  double slope_stderr;  // linregress's stderr
  double intercept_stderr;
  double r_squared() const { return rvalue * rvalue; }
};

// Raises scipy's ValueError when all x are equal.
LinearFit linregress(std::span<const double> x, std::span<const double> y);

// scipy.optimize.fmin(objective, start) with every other option at its default (tolerances 1e-4,
// 200 iterations and evaluations per parameter, the convergence report printed to standard
// output). Returns the best point.
using Objective2 = std::function<double(double, double)>;
std::array<double, 2> fmin(const Objective2& objective, std::array<double, 2> start);

}  // namespace kinvera::interop
