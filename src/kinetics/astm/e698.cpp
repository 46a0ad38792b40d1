/*
 * Finds the temperature of steepest mass loss in each run, fits log10 of the heating rate over its
 * reciprocal, and turns the slope into an activation energy by repeated correction. The correction
 * needs the finished fit and one representative peak temperature, so it runs last. The figure is
 * drawn from the result alone.
 */
#include "kinetics/astm/e698.hpp"

#include <algorithm>
#include <cmath>

#include "interop/pyplot.hpp"
#include "interop/scipy_spline.hpp"
#include "interop/scipy_stats.hpp"
#include "interop/tool.hpp"
#include "kinetics/runs.hpp"
#include "numerics/astm_tables.hpp"
#include "numerics/conversion.hpp"
#include "numerics/correction.hpp"
#include "numerics/first_order.hpp"
#include "numerics/text.hpp"

namespace kinvera::kinetics {
namespace {

constexpr double kSmoothing = 0.0008;
constexpr double R = numerics::kGasConstant;

// The mid-temperature of the run's steepest mass-loss interval.
double peak_temperature(const Run& run, size_t index) {
  const std::vector<double> G = smoothed_mass(run, index, kSmoothing);
  const size_t p = numerics::first_minimum(numerics::difference_quotients(G, run.T));
  // p indexes an interval, and there is one interval fewer than rows, so p + 1 is a valid row.
  // Rows at 600 K and 602 K give 601 K.
  return (run.T[p] + run.T[p + 1]) / 2;
}

}  // namespace

E698Result astm_e698(std::span<const Run> runs) {
  const std::vector<Run> ramps = ramps_to_fit("ASTM E698", runs, kRowsToSmooth);
  std::vector<double> T_peak;
  E698Result result;
  for (size_t k = 0; k < ramps.size(); ++k) {
    const Run& run = ramps[k];
    T_peak.push_back(peak_temperature(run, k));
    result.inverse_peak_temperature.push_back(1 / T_peak.back());
    result.log10_beta.push_back(std::log10(run.beta));
  }
  const interop::LinearFit fit =
      fit_across_runs("ASTM E698", result.inverse_peak_temperature, result.log10_beta);
  const double k = fit.slope;
  result.r_squared = fit.r_squared();

  const double T_m = T_peak[middle_file(T_peak.size())];
  const auto& table = numerics::e698_table();
  const numerics::PiecewiseCubic D = interop::cubic_spline(table.x, table.D);
  // A falling line has k < 0, so both expressions are positive. With k = -9000 K the start is
  // about 163.9 kJ/mol. At T_m = 600 K that means x = 32.85, D = 1 + 2/x is about 1.061, and the
  // corrected E is about 162.4 kJ/mol.
  const numerics::Settled settled = numerics::settle_within_one_percent(
      -2.19 * R * k, [&](double E) { return -2.303 * R * k / D(E / R / T_m); }, "ASTM E698");
  result.E = settled.corrected;

  const auto [lowest, highest] = std::minmax_element(T_peak.begin(), T_peak.end());
  // The coolest peak comes first and so has the larger x. Index 1 is the hottest peak, where the
  // figure puts its R² label.
  result.line_x = {1 / *lowest, 1 / *highest};
  result.line_y = {k / *lowest + fit.intercept, k / *highest + fit.intercept};
  return result;
}

void save_e698_figure(const E698Result& result) {
  const interop::Figure figure;
  figure.plot(result.inverse_peak_temperature, result.log10_beta, "xk");
  figure.plot(result.line_x, result.line_y, "k");
  figure.xlabel("1000/T");
  figure.ylabel("log_10/beta");
  figure.text(result.line_x[1], result.line_y[1], "R^2=" + numerics::float_text(result.r_squared));
  figure.save(interop::tool::image_file("E698.png"), false);
}

}  // namespace kinvera::kinetics
