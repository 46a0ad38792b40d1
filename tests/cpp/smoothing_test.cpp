/*
 * Checks the spline fit by properties that must hold mathematically instead of against stored
 * curves. uneven_x and bumpy_y build repeatable data, which goes through fit_smoothing_spline and
 * is then queried through the returned spline's call operator, values and second derivatives. The
 * two limits of lam, zero and huge, are compared with answers known beforehand, while objective
 * scores fits in between against their neighbours. The last two tests expect exceptions, one type
 * for unusable input and another for overflow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "numerics/smoothing_spline.hpp"

namespace {

using kinvera::numerics::fit_smoothing_spline;
using kinvera::numerics::NaturalCubicSpline;

// Unevenly spaced knots on [0, 6] and a bumpy curve on them.
std::vector<double> uneven_x(std::size_t n) {
  std::vector<double> x(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Runs from 0 to 1 inclusive, so n must be at least 2: a single point would divide 0 by 0 and
    // give NaN.
    const double t = static_cast<double>(i) / static_cast<double>(n - 1);
    x[i] = 6.0 * t * t + 0.3 * std::sin(7.0 * t) * t;
  }
  return x;
}

std::vector<double> bumpy_y(const std::vector<double>& x) {
  std::vector<double> y(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    // The last term cycles through -0.05, 0 and 0.05 as noise that a smooth curve cannot follow.
    // Subtracting 1.0, a double, matters because i % 3 is unsigned and an integer 1 would wrap at
    // zero.
    y[i] = std::sin(x[i]) + 0.2 * std::cos(5.3 * x[i] + 1.0) + ((i % 3) - 1.0) * 0.05;
  }
  return y;
}

// sum (y_i - g(x_i))^2 + lam * integral g''^2 for a cubic spline, whose g'' is linear on each
// interval, so the integral is exact.
double objective(const NaturalCubicSpline& g, const std::vector<double>& y, double lam) {
  const auto x = g.knots();
  const auto c = g.second_derivatives();
  double sum = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) sum += std::pow(y[i] - g(x[i]), 2);
  double roughness = 0.0;
  for (std::size_t i = 0; i + 1 < x.size(); ++i) {
    // Exact integral of the square of a line going from a to b over width h: h (a² + ab + b²) / 3.
    // With h = 2, a = 0 and b = 3 this gives 2 * 9 / 3 = 6.
    roughness += (x[i + 1] - x[i]) * (c[i] * c[i] + c[i] * c[i + 1] + c[i + 1] * c[i + 1]) / 3.0;
  }
  return sum + lam * roughness;
}

TEST(SmoothingSpline, ZeroLamInterpolatesWithNaturalEnds) {
  const auto x = uneven_x(23);
  const auto y = bumpy_y(x);
  const auto g = fit_smoothing_spline(x, y, 0.0);
  for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(g(x[i]), y[i], 1e-13) << "at " << i;
  EXPECT_EQ(g.second_derivatives().front(), 0.0);
  EXPECT_EQ(g.second_derivatives().back(), 0.0);
  // Continuous first derivative across every inner knot.
  for (std::size_t i = 1; i + 1 < x.size(); ++i) {
    // A millionth of the shorter neighbouring interval keeps both one-sided differences within the
    // cubic on their own side of the knot.
    const double d = 1e-6 * std::min(x[i] - x[i - 1], x[i + 1] - x[i]);
    const double left = (g(x[i]) - g(x[i] - d)) / d;
    const double right = (g(x[i] + d) - g(x[i])) / d;
    EXPECT_NEAR(left, right, 1e-4) << "at knot " << i;
  }
}

// A line has no residual and no curvature, so its objective is zero whatever lam is, and no other
// curve can do better.
TEST(SmoothingSpline, StraightLineIsReproducedForAnyLam) {
  const auto x = uneven_x(40);
  std::vector<double> y(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) y[i] = 100.0 - 0.4 * x[i];
  for (const double lam : {0.0, 5e-5, 0.0008, 1.0, 36.0, 1e6}) {
    const auto g = fit_smoothing_spline(x, y, lam);
    // Far outside, rounding in g'' is magnified by the distance cubed.
    for (const double at : {-0.1, 0.0, 0.37, 3.0, 5.99, 6.0, 7.0}) {
      EXPECT_NEAR(g(at), 100.0 - 0.4 * at, 1e-10) << "lam " << lam << " at " << at;
    }
  }
}

TEST(SmoothingSpline, HugeLamTendsToLeastSquaresLine) {
  const auto x = uneven_x(30);
  const auto y = bumpy_y(x);
  const double n = static_cast<double>(x.size());
  const double mx = std::accumulate(x.begin(), x.end(), 0.0) / n;
  const double my = std::accumulate(y.begin(), y.end(), 0.0) / n;
  double sxy = 0.0, sxx = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
  }
  const double slope = sxy / sxx;
  // At this lam any bend costs far more than the misfit it removes, so the fit flattens to the
  // line through (mx, my) with the least-squares slope.
  const auto g = fit_smoothing_spline(x, y, 1e12);
  for (const double at : {-1.0, 0.0, 2.5, 6.0, 7.0}) {
    EXPECT_NEAR(g(at), my + slope * (at - mx), 1e-7) << "at " << at;
  }
}

// The fit minimises the objective: moving any one fitted value, with the curve re-drawn as the
// natural spline through the moved values, makes the objective larger.
TEST(SmoothingSpline, FitMinimisesTheObjective) {
  const auto x = uneven_x(17);
  const auto y = bumpy_y(x);
  for (const double lam : {1e-4, 0.01, 1.0}) {
    const auto fit = fit_smoothing_spline(x, y, lam);
    const double best = objective(fit, y, lam);
    for (std::size_t k = 0; k < x.size(); ++k) {
      for (const double step : {-1e-3, 1e-3}) {
        std::vector<double> moved(fit.values().begin(), fit.values().end());
        moved[k] += step;
        // With lam 0 the refit passes through the moved values unchanged. It is then scored
        // against the original y and the lam under test, so both scores measure the same
        // objective. At the minimum the first-order change vanishes, so a step of 1e-3 must add at
        // least its own square, 1e-6.
        const auto other = fit_smoothing_spline(x, moved, 0.0);
        EXPECT_GT(objective(other, y, lam), best) << "lam " << lam << " knot " << k;
      }
    }
  }
}

TEST(SmoothingSpline, WeightsPullTheCurveTowardsHeavyPoints) {
  const auto x = uneven_x(21);
  const auto y = bumpy_y(x);
  std::vector<double> w(x.size(), 1.0);
  const auto plain = fit_smoothing_spline(x, y, 0.05);
  const auto ones = fit_smoothing_spline(x, y, w, 0.05);
  // Changed only after the fit with unit weights, which has to match the unweighted overload. The
  // heavy fit must then cut the miss at this point to under 1 % of the plain one.
  w[10] = 1e4;
  const auto heavy = fit_smoothing_spline(x, y, w, 0.05);
  EXPECT_NEAR(ones(x[10]), plain(x[10]), 1e-15);
  EXPECT_LT(std::abs(heavy(x[10]) - y[10]), 0.01 * std::abs(plain(x[10]) - y[10]));
}

TEST(SmoothingSpline, ExtrapolatesTheEndCubics) {
  const auto x = uneven_x(12);
  const auto g = fit_smoothing_spline(x, bumpy_y(x), 0.01);
  const auto c = g.second_derivatives();
  // Outside the data g'' keeps changing linearly, at the slope of the end interval.
  const double d = 0.25;
  for (const auto& [at, inside, slope] :
       {std::tuple{x.front() - 1.0, 0, (c[1] - c[0]) / (x[1] - x[0])},
        std::tuple{x.back() + 1.0, 10, (c[11] - c[10]) / (x[11] - x[10])}}) {
    // For a cubic the central second difference equals g'' exactly, apart from rounding. This
    // needs all three points on one cubic, and they are: d is 0.25 while the centre lies 1.0
    // outside the data.
    const double second = (g(at + d) - 2.0 * g(at) + g(at - d)) / (d * d);
    const double expected = c[inside] + slope * (at - x[inside]);
    EXPECT_NEAR(second, expected, 1e-8) << "at " << at;
  }
  EXPECT_TRUE(std::isnan(g(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_TRUE(std::isnan(g(std::numeric_limits<double>::infinity())));
}

TEST(SmoothingSpline, EvaluatesUnsortedPointsLikeOneByOne) {
  const auto x = uneven_x(50);
  const auto g = fit_smoothing_spline(x, bumpy_y(x), 0.001);
  const std::vector<double> at = {5.0, 0.1, 5.9, 6.0, -0.5, 0.0, 3.3, 3.3, 7.0, 1.2};
  std::vector<double> out(at.size());
  g.evaluate(at, out);
  // Equality is exact, so the batch call must give the same doubles as single calls, including for
  // the repeated 3.3 and the points outside the data.
  for (std::size_t i = 0; i < at.size(); ++i) EXPECT_EQ(out[i], g(at[i])) << "at " << at[i];
}

// One faulty call: what labels a failure, and message is a part of the error text that must
// appear. An empty w is accepted as having no weights, so those rows still reach the check they
// aim at.
struct BadInput {
  const char* what;
  std::vector<double> x, y, w;
  double lam;
  const char* message;
};

TEST(SmoothingSpline, RejectsBadInputNamingTheProblem) {
  const std::vector<double> x = {0, 1, 2, 3, 4, 5};
  const std::vector<double> y = {1, 2, 1, 2, 1, 2};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<BadInput> cases = {
      {"lengths", x, {1, 2, 3}, {}, 1.0, "y has 3 values but x has 6"},
      {"weights length", x, y, {1, 1}, 1.0, "w has 2 values but x has 6"},
      {"too few", {0, 1, 2, 3}, {0, 1, 2, 3}, {}, 1.0, "at least 5 points, got 4"},
      {"nan x", {0, 1, nan, 3, 4, 5}, y, {}, 1.0, "x[2] = nan is not finite"},
      {"inf y", x, {1, 2, 1, 2, -inf, 2}, {}, 1.0, "y[4] = -inf is not finite"},
      {"repeated x", {0, 1, 2, 2, 4, 5}, y, {}, 1.0, "x[3] = 2 follows x[2] = 2"},
      {"falling x", {0, 1, 2, 3, 4.5, 4}, y, {}, 1.0, "x[5] = 4 follows x[4] = 4.5"},
      {"zero weight", x, y, {1, 1, 1, 0, 1, 1}, 1.0, "w[3] = 0 is not positive"},
      {"negative lam", x, y, {}, -0.5, "lam must be a finite number >= 0, got -0.5"},
      {"nan lam", x, y, {}, nan, "got nan"},
      {"inf lam", x, y, {}, inf, "got inf"},
  };
  for (const auto& bad : cases) {
    try {
      fit_smoothing_spline(bad.x, bad.y, bad.w, bad.lam);
      // Reached only when the fit returns normally. An exception of another type is not caught
      // here and would end the test before the remaining cases.
      ADD_FAILURE() << bad.what << ": no error";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos)
          << bad.what << ": " << error.what();
    }
  }
}

TEST(SmoothingSpline, OverflowingLamIsADomainError) {
  const std::vector<double> x = {0, 1e-200, 2e-200, 3e-200, 4e-200};
  const std::vector<double> y = {1, 2, 1, 2, 1};
  // Every input is finite and in order, so the argument checks pass. The penalty on the values
  // grows like lam over spacing cubed, here 1e300 / 1e-600, far beyond the range of a double.
  EXPECT_THROW(fit_smoothing_spline(x, y, 1e300), std::domain_error);
}

}  // namespace
