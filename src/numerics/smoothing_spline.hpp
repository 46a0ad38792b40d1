#pragma once

// Cubic smoothing spline by Reinsch's algorithm.
//
// For knots x_0 < ... < x_{n-1}, values y_i, weights w_i > 0 and lam >= 0, the smoothing spline is
// the function g minimising
//
//     sum_i w_i (y_i - g(x_i))^2 + lam * integral_{x_0}^{x_{n-1}} g''(u)^2 du.
//
// It is the natural cubic spline with knots x_i (g'' = 0 at both ends). Writing h_i = x_{i+1} -
// x_i, Q for the n x (n-2) second-difference matrix (column k: 1/h_{k-1}, -1/h_{k-1} - 1/h_k, 1/h_k
// in rows k-1, k, k+1) and R for the (n-2) x (n-2) tridiagonal matrix with (h_{k-1} + h_k)/3 on the
// diagonal and h_k/6 beside it, the interior second derivatives gamma solve the symmetric positive
// definite pentadiagonal system
//
//     (R + lam Q^T W^-1 Q) gamma = Q^T y,        and then    g = y - lam W^-1 Q gamma.
//
// C. H. Reinsch, "Smoothing by spline functions", Numerische Mathematik 10 (1967) 177-183;
// P. J. Green and B. W. Silverman, "Nonparametric Regression and Generalized Linear Models",
// Chapman & Hall 1994, sections 2.3 and 2.3.3. Work and storage are linear in n.

#include <cstddef>
#include <span>
#include <vector>

namespace kinvera::numerics {

// A cubic spline given by its knots, its values there and its second derivatives there. Outside
// [x_0, x_{n-1}] it continues the cubic of the nearest end interval; a non-finite x gives NaN.
class NaturalCubicSpline {
 public:
  // Needs at least two strictly increasing knots and one value and one second derivative per knot;
  // throws std::invalid_argument otherwise.
  NaturalCubicSpline(std::vector<double> knots, std::vector<double> values,
                     std::vector<double> second_derivatives);

  double operator()(double x) const;
  // out[i] = (*this)(x[i]); x and out have the same length. Fastest when x is sorted.
  void evaluate(std::span<const double> x, std::span<double> out) const;

  std::span<const double> knots() const { return x_; }
  std::span<const double> values() const { return g_; }
  std::span<const double> second_derivatives() const { return c_; }

 private:
  std::size_t interval_of(double x, std::size_t hint) const;
  double on_interval(std::size_t i, double x) const;

  std::vector<double> x_;
  std::vector<double> g_;
  std::vector<double> c_;
};

// Fewest points a smoothing spline is made from.
inline constexpr std::size_t kSmoothingSplineMinPoints = 5;

// The smoothing spline above. `w` is either empty (all weights 1) or one positive weight per point.
// Throws std::invalid_argument, naming the position and value, when the lengths differ, there are
// fewer than kSmoothingSplineMinPoints points, an x, y or w is not finite, x does not increase
// strictly, a weight is not positive, or lam is negative or not finite; throws std::domain_error
// when the system overflows or cannot be solved in floating point (a lam far too large
// for the spacing of x).
NaturalCubicSpline fit_smoothing_spline(std::span<const double> x, std::span<const double> y,
                                        std::span<const double> w, double lam);

inline NaturalCubicSpline fit_smoothing_spline(std::span<const double> x, std::span<const double> y,
                                               double lam) {
  return fit_smoothing_spline(x, y, {}, lam);
}

}  // namespace kinvera::numerics
