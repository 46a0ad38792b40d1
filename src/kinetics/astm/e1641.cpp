/*
 * Reduces each run to one point, 1/T at the chosen conversion against log10 of the heating rate,
 * and fits a line through the points. The slope gives a first activation energy, which is
 * corrected repeatedly with the tabulated constant b; A and both errors follow from the settled
 * value. astm_e1641 fixes the level, and the figure functions draw from its result without fitting
 * again.
 */
#include "kinetics/astm/e1641.hpp"

#include <algorithm>
#include <cmath>

#include "interop/pyplot.hpp"
#include "interop/scipy_spline.hpp"
#include "interop/scipy_stats.hpp"
#include "interop/tool.hpp"
#include "kinetics/figures.hpp"
#include "kinetics/runs.hpp"
#include "numerics/astm_tables.hpp"
#include "numerics/conversion.hpp"
#include "numerics/correction.hpp"
#include "numerics/iso_temperature.hpp"

namespace kinvera::kinetics {
namespace {

constexpr double kSmoothing = 0.0005;
constexpr int kGridPoints = 10000;
// This method's own gas constant, 8.316 and not 8.314, is kept on purpose: stored workbooks and
// their readers rely on it.
constexpr double R = 8.316;

double iso_temperature(const Run& run, size_t index, double level) {
  // The mass is smoothed before it becomes conversion, so noise does not shift the crossing of the
  // level as much; the spline then makes the curve continuous for the search on the grid.
  const std::vector<double> alpha =
      numerics::conversion_from_mass_e1641(smoothed_mass(run, index, kSmoothing));
  const auto [lo, hi] = std::minmax_element(run.T.begin(), run.T.end());
  return numerics::find_iso_temperature(interop::cubic_spline(run.T, alpha), level,
                                        numerics::Grid{*lo, *hi, kGridPoints});
}

// The constants a and b at x = E/(R·T).
class Constants {
 public:
  Constants()
      : a_(interop::cubic_spline(numerics::e1641_table().x, numerics::e1641_table().a)),
        b_(interop::cubic_spline(numerics::e1641_table().x, numerics::e1641_table().b)) {}

  double a(double x) const {
    // x exactly at the table's end still uses the spline; the functions take over strictly above
    // it, so the spline is not extrapolated upwards.
    return x > numerics::kE1641TableEnd ? numerics::e1641_a_beyond_table(x) : a_(x);
  }
  double b(double x) const {
    return x > numerics::kE1641TableEnd ? numerics::e1641_b_beyond_table(x) : b_(x);
  }

 private:
  numerics::PiecewiseCubic a_;
  numerics::PiecewiseCubic b_;
};

}  // namespace

E1641FitResult astm_e1641_fit(std::span<const Run> runs, double level) {
  const std::vector<Run> ramps = ramps_to_fit("ASTM E1641", runs, kRowsToSmooth);
  std::vector<double> T_alpha;
  E1641FitResult result;
  for (size_t k = 0; k < ramps.size(); ++k) {
    const Run& run = ramps[k];
    T_alpha.push_back(iso_temperature(run, k, level));
    // Pushed in step with log10_beta below, so each pair belongs to one run.
    result.inverse_T.push_back(1.0 / T_alpha.back());
    result.log10_beta.push_back(std::log10(run.beta));
  }
  const interop::LinearFit fit = fit_across_runs("ASTM E1641", result.inverse_T, result.log10_beta);
  const double k = fit.slope;
  result.r_squared = fit.r_squared();

  // The same index picks temperature and heating rate, so T_c and beta_c come from one run.
  const size_t c = middle_file(ramps.size()) - 1;
  const double T_c = T_alpha[c];
  const double beta_c = ramps[c].beta;
  const Constants constants;
  // A positive E needs a falling line. With k = −5000 the first estimate is 8.316 / 0.457 · 5000 ≈
  // 90985 J/mol, so at T_c = 600 K the first b is taken at x ≈ 18.2.
  const numerics::Settled settled = numerics::settle_within_one_percent(
      -(R / 0.457) * k, [&](double E) { return -R * k / constants.b(E / R / T_c); }, "ASTM E1641");
  // a and the error of E belong to the pass that produced E, at the estimate it was made from.
  const double x_c = settled.estimate / R / T_c;
  result.E = settled.corrected;
  // The formula for E with the slope's standard error in place of −k; b is treated as exact.
  result.E_err = R * fit.slope_stderr / constants.b(x_c);
  const double ten_to_a = std::pow(10.0, constants.a(x_c));
  // ln(1 − level) is negative, about −0.0513 at 0.05, and the leading minus makes A positive.
  result.A = -beta_c * R / result.E * std::log(1 - level) * ten_to_a;
  // The derivative of A by E with a held fixed, times E_err. As A goes with 1/E, an error of 2 %
  // in E gives 2 % in A.
  result.A_err =
      std::fabs(beta_c * R * result.E_err / (result.E * result.E) * std::log(1 - level) * ten_to_a);

  const auto [lowest, highest] = std::minmax_element(T_alpha.begin(), T_alpha.end());
  // The lowest temperature has the largest reciprocal, so the line's first point is its right end.
  result.line_x = {1 / *lowest, 1 / *highest};
  result.line_y = {k / *lowest + fit.intercept, k / *highest + fit.intercept};
  return result;
}

E1641Result astm_e1641(std::span<const Run> runs) {
  // log10_A starts as a placeholder, since it needs the A of the fit built in the same
  // initialiser.
  E1641Result result{astm_e1641_fit(runs, kE1641Level), kE1641Level, 0};
  result.log10_A = std::log10(result.fit.A);
  return result;
}

void save_e1641_figure(const E1641Result& result) {
  const interop::Figure figure;
  figure.plot(result.fit.inverse_T, result.fit.log10_beta, "xk");
  figure.plot(result.fit.line_x, result.fit.line_y, "k");
  figure.xlabel("1/T");
  figure.ylabel("log_10(beta)");
  figure.title("R^2=" + fixed_decimals(result.fit.r_squared, 6));
  figure.save(interop::tool::image_file("E1641.png"), false);
}

void save_e1641_error_bar_figure(const E1641Result& result) {
  const double level[] = {result.level};
  // The fit holds J/mol and the axis shows kJ/mol, so value and error are both divided by 1000.
  const double energy[] = {result.fit.E / 1000};
  const double error[] = {result.fit.E_err / 1000};
  save_error_bar_figure(level, energy, error, "1641", "E", "(kJ/mol)");
}

}  // namespace kinvera::kinetics
