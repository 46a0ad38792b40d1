/*
 * Fits a smoothing spline by checking the input, solving a banded system for the interior second
 * derivatives and deriving the smoothed knot values from them. Knots, values and second
 * derivatives then go into a NaturalCubicSpline, which evaluates a finite point from the data at
 * the two ends of its interval. Input that breaks a precondition ends in std::invalid_argument,
 * and a system that overflows or cannot be solved in std::domain_error.
 */
#include "numerics/smoothing_spline.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "numerics/banded.hpp"

namespace kinvera::numerics {

namespace {

// Seventeen significant digits tell any two doubles apart, so neighbouring x values that agree to
// six digits still look different in a message.
std::string number_text(double value) {
  std::ostringstream text;
  text.precision(17);
  text << value;
  return text.str();
}

std::string element_text(const char* name, std::size_t i, double value) {
  return std::string(name) + "[" + std::to_string(i) + "] = " + number_text(value);
}

void require_finite(const char* name, std::span<const double> values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!std::isfinite(values[i])) {
      throw std::invalid_argument(element_text(name, i, values[i]) + " is not finite");
    }
  }
}

void require_strictly_increasing(std::span<const double> x) {
  for (std::size_t i = 1; i < x.size(); ++i) {
    // The negated comparison also rejects a NaN, which matters to the NaturalCubicSpline
    // constructor, as it calls this without require_finite.
    if (!(x[i] > x[i - 1])) {
      throw std::invalid_argument("x must be strictly increasing, but " +
                                  element_text("x", i, x[i]) + " follows " +
                                  element_text("x", i - 1, x[i - 1]));
    }
  }
}

void require_same_length(const char* name, std::span<const double> values, std::size_t n) {
  if (values.size() != n) {
    throw std::invalid_argument(std::string(name) + " has " + std::to_string(values.size()) +
                                " values but x has " + std::to_string(n));
  }
}

void check_inputs(std::span<const double> x, std::span<const double> y, std::span<const double> w,
                  double lam) {
  require_same_length("y", y, x.size());
  if (!w.empty()) require_same_length("w", w, x.size());
  if (x.size() < kSmoothingSplineMinPoints) {
    throw std::invalid_argument("a smoothing spline needs at least " +
                                std::to_string(kSmoothingSplineMinPoints) + " points, got " +
                                std::to_string(x.size()));
  }
  // Finiteness is tested before order, so a NaN or an infinity in x is reported as such and not as
  // a knot out of sequence.
  require_finite("x", x);
  require_finite("y", y);
  require_finite("w", w);
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (!(w[i] > 0.0)) {
      throw std::invalid_argument(element_text("w", i, w[i]) + " is not positive");
    }
  }
  require_strictly_increasing(x);
  if (!std::isfinite(lam) || lam < 0.0) {
    throw std::invalid_argument("lam must be a finite number >= 0, got " + number_text(lam));
  }
}

// Lower band (kd = 2) of R + lam Q^T W^-1 Q, one column per interior knot k = 1 .. n-2.
std::vector<double> reinsch_band(std::span<const double> h, std::span<const double> w, double lam) {
  // h holds the n - 1 spacings, so m is n - 2, the number of interior knots.
  const std::size_t m = h.size() - 1;
  auto inv_w = [&](std::size_t i) { return w.empty() ? 1.0 : 1.0 / w[i]; };
  // Column j of Q (interior knot j + 1) holds a_j, b_j, c_j in rows j, j + 1, j + 2.
  auto a = [&](std::size_t j) { return 1.0 / h[j]; };
  auto b = [&](std::size_t j) { return -1.0 / h[j] - 1.0 / h[j + 1]; };
  auto c = [&](std::size_t j) { return 1.0 / h[j + 1]; };
  // Entry 3 * j + d is row j + d of column j. Slots that would lie below the last row stay zero:
  // for m = 3 these are entries 5, 7 and 8.
  std::vector<double> band(3 * m, 0.0);
  for (std::size_t j = 0; j < m; ++j) {
    // Column j of Q shares three rows with itself, two with the next column and one with the
    // column after that, which is why two subdiagonals suffice. With unit spacing and weights the
    // three sums are 6, -4 and 1, so the band entries are 2/3 + 6 lam, 1/6 - 4 lam and lam.
    const double qq0 =
        a(j) * a(j) * inv_w(j) + b(j) * b(j) * inv_w(j + 1) + c(j) * c(j) * inv_w(j + 2);
    band[3 * j] = (h[j] + h[j + 1]) / 3.0 + lam * qq0;
    if (j + 1 < m) {
      const double qq1 = b(j) * a(j + 1) * inv_w(j + 1) + c(j) * b(j + 1) * inv_w(j + 2);
      band[3 * j + 1] = h[j + 1] / 6.0 + lam * qq1;
    }
    if (j + 2 < m) band[3 * j + 2] = lam * c(j) * a(j + 2) * inv_w(j + 2);
  }
  return band;
}

}  // namespace

NaturalCubicSpline::NaturalCubicSpline(std::vector<double> knots, std::vector<double> values,
                                       std::vector<double> second_derivatives)
    : x_(std::move(knots)), g_(std::move(values)), c_(std::move(second_derivatives)) {
  if (x_.size() < 2) {
    throw std::invalid_argument("a cubic spline needs at least 2 knots, got " +
                                std::to_string(x_.size()));
  }
  require_same_length("values", g_, x_.size());
  require_same_length("second derivatives", c_, x_.size());
  require_strictly_increasing(x_);
}

std::size_t NaturalCubicSpline::interval_of(double x, std::size_t hint) const {
  // The last interval starts at the last knot but one. Comparing hint with it first keeps the
  // reads of x_[hint + 1] and x_[hint + 2] inside the array.
  const std::size_t last = x_.size() - 2;
  if (hint <= last && x_[hint] <= x && x < x_[hint + 1]) return hint;
  if (hint < last && x_[hint + 1] <= x && x < x_[hint + 2]) return hint + 1;
  // Both end knots are left out, so points beyond them get an end interval. For knots 0, 1, 2 the
  // point x = 2 fails the half-open tests above and lands in interval 1.
  const auto above = std::upper_bound(x_.begin() + 1, x_.end() - 1, x);
  return static_cast<std::size_t>(above - x_.begin()) - 1;
}

// Green and Silverman (2.4): with a = x - x_i, b = x_{i+1} - x and h = x_{i+1} - x_i,
// g(x) = (a g_{i+1} + b g_i) / h - a b ((h + a) g''_{i+1} + (h + b) g''_i) / (6 h).
// It is the interval's cubic for every x, so it also extrapolates.
double NaturalCubicSpline::on_interval(std::size_t i, double x) const {
  const double a = x - x_[i];
  const double b = x_[i + 1] - x;
  // At a knot the stored value comes back exactly, with no rounding from the formula below.
  if (a == 0.0) return g_[i];
  if (b == 0.0) return g_[i + 1];
  const double h = x_[i + 1] - x_[i];
  // For values 0 and 4 and second derivatives 2 and 2 on [0, 2], which is the square of x, x = 1
  // gives 4 / 2 - 12 / 12 = 1.
  return (a * g_[i + 1] + b * g_[i]) / h -
         a * b * ((h + a) * c_[i + 1] + (h + b) * c_[i]) / (6.0 * h);
}

double NaturalCubicSpline::operator()(double x) const {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  return on_interval(interval_of(x, 0), x);
}

void NaturalCubicSpline::evaluate(std::span<const double> x, std::span<double> out) const {
  if (out.size() != x.size()) {
    throw std::invalid_argument("output has " + std::to_string(out.size()) + " places for " +
                                std::to_string(x.size()) + " points");
  }
  std::size_t hint = 0;
  for (std::size_t k = 0; k < x.size(); ++k) {
    if (!std::isfinite(x[k])) {
      out[k] = std::numeric_limits<double>::quiet_NaN();
      continue;
    }
    // The interval found becomes the next hint, so sorted points mostly avoid the binary search
    // when they are dense among the knots. A non-finite point leaves the hint as it was.
    hint = interval_of(x[k], hint);
    out[k] = on_interval(hint, x[k]);
  }
}

NaturalCubicSpline fit_smoothing_spline(std::span<const double> x, std::span<const double> y,
                                        std::span<const double> w, double lam) {
  check_inputs(x, y, w, lam);
  const std::size_t n = x.size();
  std::vector<double> h(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) h[i] = x[i + 1] - x[i];

  // Q^T y as differences of divided differences.
  std::vector<double> gamma(n - 2);
  for (std::size_t j = 0; j + 2 < n; ++j) {
    // gamma is the right-hand side until solve replaces it with the second derivatives. Values 0,
    // 1, 4 at unit spacing give 3 - 1 = 2.
    gamma[j] = (y[j + 2] - y[j + 1]) / h[j + 1] - (y[j + 1] - y[j]) / h[j];
  }
  std::vector<double> band = reinsch_band(h, w, lam);
  // Testing the band before the factorisation lets the message name a knot: entry 7 belongs to
  // column 7 / 3 = 2, which is interior knot 3.
  for (std::size_t k = 0; k < band.size(); ++k) {
    if (!std::isfinite(band[k])) {
      const std::size_t knot = k / 3 + 1;
      throw std::domain_error("the smoothing system overflows for lam = " + number_text(lam) +
                              " at the spacing of x near " + element_text("x", knot, x[knot]));
    }
  }
  try {
    // The band is moved into the solver and must not be read afterwards.
    const SpdBandCholesky system(n - 2, 2, std::move(band));
    system.solve(gamma);
  } catch (const std::domain_error& failure) {
    throw std::domain_error("the smoothing system for lam = " + number_text(lam) +
                            " cannot be solved in floating point: " + failure.what());
  }

  // Second derivatives at all knots, zero at the two ends.
  std::vector<double> second(n, 0.0);
  // The shift by one puts gamma[0] at knot 1 and leaves the zeros at both ends, as a natural
  // spline requires.
  std::copy(gamma.begin(), gamma.end(), second.begin() + 1);
  std::vector<double> g(y.begin(), y.end());
  for (std::size_t i = 0; i < n; ++i) {
    // Row i of Q gamma is the slope of the second derivative to the right of knot i less the slope
    // to its left, so Q is never formed. A side beyond an end knot counts as zero.
    const double right = i + 1 < n ? (second[i + 1] - second[i]) / h[i] : 0.0;
    const double left = i > 0 ? (second[i] - second[i - 1]) / h[i - 1] : 0.0;
    const double q_gamma = right - left;
    // With lam = 0 a finite q_gamma changes nothing, and the spline passes through the y values.
    g[i] -= lam * (w.empty() ? q_gamma : q_gamma / w[i]);
  }
  for (std::size_t i = 0; i < n; ++i) {
    // A finite band does not rule out overflow in the solution or in the subtraction above, and
    // the spline's constructor does not test its values for finiteness.
    if (!std::isfinite(g[i])) {
      throw std::domain_error("the smoothing system for lam = " + number_text(lam) +
                              " overflows: the smoothed value at " + element_text("x", i, x[i]) +
                              " is not finite");
    }
  }
  return NaturalCubicSpline(std::vector<double>(x.begin(), x.end()), std::move(g),
                            std::move(second));
}

}  // namespace kinvera::numerics
