/*
 * Each run's mass is smoothed, its extremes scale a first-order conversion curve, and both curves
 * are sampled on one common temperature grid. The series is then drawn and saved by a separate
 * call, so the simulation can be used without a figure.
 */
#include "kinetics/astm/conversion_fit.hpp"

#include <algorithm>

#include "interop/scipy_spline.hpp"
#include "interop/tool.hpp"
#include "kinetics/runs.hpp"
#include "numerics/first_order.hpp"
#include "numerics/iso_temperature.hpp"

namespace kinvera::kinetics {
namespace {

constexpr double kSmoothing = 0.0005;
constexpr int kGridPoints = 100;

}  // namespace

ConversionFitSeries simulate_conversion(std::span<const Run> runs, double E, double A) {
  const std::vector<Run> ramps = ramps_for("Conversion Fit", runs, kRowsToSmooth);
  ConversionFitSeries series;
  for (size_t k = 0; k < ramps.size(); ++k) {
    const Run& run = ramps[k];
    const std::vector<double> G = smoothed_mass(run, k, kSmoothing);
    const auto [T_lo, T_hi] = std::minmax_element(run.T.begin(), run.T.end());
    const std::vector<double> T = numerics::Grid{*T_lo, *T_hi, kGridPoints}.values();
    const auto [G_lo, G_hi] = std::minmax_element(G.begin(), G.end());
    std::vector<double> simulated(T.size());
    for (size_t k = 0; k < T.size(); ++k) {
      // Conversion 0 gives the highest mass and 1 the lowest: with masses from 0.2 to 1.0 a
      // conversion of 0.5 gives 1.0 − 0.8 · 0.5 = 0.6.
      simulated[k] =
          *G_hi - (*G_hi - *G_lo) * numerics::closed_form_conversion(T[k], E, A, run.beta);
    }
    // The grid rises from lowest to highest temperature, which gives at_sorted its order; the
    // spline also needs run.T to rise strictly.
    series.measured.push_back(interop::cubic_spline(run.T, G).at_sorted(T));
    series.simulated.push_back(std::move(simulated));
    series.T.push_back(T);
    // The four vectors grow together, so one index means the same run in each.
    series.beta.push_back(run.beta);
  }
  return series;
}

void save_conversion_fit_figure(const ConversionFitSeries& series, const std::string& file_name) {
  const interop::Figure figure;
  draw_mass_curves(figure, series, "exp");
  figure.save(interop::tool::image_file(file_name), false);
}

}  // namespace kinvera::kinetics
