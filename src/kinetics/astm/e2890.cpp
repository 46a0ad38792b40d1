/*
 * Reduces every accepted run to one peak temperature and one peak width, then fits two straight
 * lines across the runs over 1/T_p. The Kissinger line gives E and A, and the half-width line
 * contributes only its R². The per-run vectors of the result grow together, so one index means the
 * same run in all of them. The figure function takes a finished result and only draws, repeating
 * no fit.
 */
#include "kinetics/astm/e2890.hpp"

#include <algorithm>
#include <cmath>

#include "interop/pyplot.hpp"
#include "interop/scipy_spline.hpp"
#include "interop/scipy_stats.hpp"
#include "interop/tool.hpp"
#include "kinetics/figures.hpp"
#include "kinetics/runs.hpp"
#include "numerics/conversion.hpp"
#include "numerics/first_order.hpp"
#include "numerics/level_search.hpp"

namespace kinvera::kinetics {
namespace {

constexpr int kGridPoints = 100000;
constexpr double R = numerics::kGasConstant;

struct Peak {
  double T;           // K, the sample at the start of the steepest interval
  double half_width;  // min
};

// The grid temperature of one side of the peak where the rate spline comes nearest to `height`.
double half_height_temperature(const numerics::PiecewiseCubic& rate, double height,
                               const numerics::Grid& side) {
  return side.at(static_cast<int>(numerics::first_least_on_grid(rate, side, height)));
}

Peak peak_of(const Run& run) {
  // One quotient per interval between neighbouring rows, so rate has one element fewer than run.T.
  const std::vector<double> rate = numerics::difference_quotients(run.G, run.T);
  // Mass falls during decomposition, so dG/dT is negative there and the steepest loss is the
  // minimum, not the maximum.
  const size_t p = numerics::first_minimum(rate);
  const double T_p = run.T[p];
  // Half of a negative peak: a minimum of -0.8 %/K gives a height of -0.4 %/K.
  const double height = rate[p] / 2;
  // Temperatures are cut to the number of rates, which ties each rate to the start of its
  // interval, as T_p is.
  const numerics::PiecewiseCubic spline =
      interop::cubic_spline(std::span(run.T).first(rate.size()), rate);
  // The peak temperature splits the search, because the curve passes the half height once on each
  // side and a single search would return only one of them.
  const double high = half_height_temperature(spline, height, {T_p, run.T.back(), kGridPoints});
  const double low = half_height_temperature(spline, height, {run.T.front(), T_p, kGridPoints});
  // Kelvin divided by K/min gives minutes: a peak 40 K wide at 10 K/min lasts 4 min.
  return {T_p, (high - low) / run.beta};
}

// Returns {smallest, largest}. Both iterators are dereferenced, so values must not be empty.
template <typename Values>
std::array<double, 2> extremes(const Values& values) {
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  return {*lo, *hi};
}

}  // namespace

E2890Result astm_e2890(std::span<const Run> runs) {
  // The rate spline runs through the differences of neighbouring rows.
  const std::vector<Run> ramps =
      ramps_to_fit("ASTM E2890", runs, interop::kCubicSplineMinimumPoints + 1);
  E2890Result result;
  std::vector<double> T_peak;
  for (const Run& run : ramps) {
    const Peak peak = peak_of(run);
    T_peak.push_back(peak.T);
    result.inverse_peak_temperature.push_back(1 / peak.T);
    result.kissinger_y.push_back(std::log(run.beta / (peak.T * peak.T)));
    result.log_half_width.push_back(std::log(peak.half_width));
  }
  const interop::LinearFit kissinger =
      fit_across_runs("ASTM E2890", result.inverse_peak_temperature, result.kissinger_y);
  result.kissinger_slope = kissinger.slope;
  result.kissinger_intercept = kissinger.intercept;
  result.kissinger_r_squared = kissinger.r_squared();
  // The Kissinger line has slope -E/R and intercept ln(A·R/E). Hence E/R is -slope, and A is that
  // times e^intercept.
  result.E = -kissinger.slope * R;
  result.log10_A = std::log10(-kissinger.slope * std::exp(kissinger.intercept));
  result.width_r_squared =
      interop::linregress(result.inverse_peak_temperature, result.log_half_width).r_squared();

  const auto [T_low, T_high] = extremes(T_peak);
  // The reciprocal reverses the order: peaks at 600 K and 650 K give x = {0.001667, 0.001538}.
  result.kissinger_line_x = {1 / T_low, 1 / T_high};
  result.kissinger_line_y = extremes(result.kissinger_y);
  result.width_line_x = extremes(result.inverse_peak_temperature);
  result.width_line_y = extremes(result.log_half_width);
  return result;
}

std::string r_squared_text(double r_squared) {
  return fixed_decimals(r_squared, 5);
}

void save_e2890_figures(const E2890Result& result) {
  const double x_text = result.kissinger_line_x[1];  // 1/max T_p
  {
    // The inner block ends this figure's lifetime before the second figure is created.
    const interop::Figure figure;
    figure.plot(result.inverse_peak_temperature, result.kissinger_y, "xk");
    figure.plot(result.kissinger_line_x, result.kissinger_line_y, "k");
    figure.xlabel("1000/T");
    figure.ylabel("ln(beta/T^2)");
    // The label sits on the fitted line itself, evaluated at x_text, whereas the drawn line joins
    // data extremes.
    figure.text(x_text, result.kissinger_slope * x_text + result.kissinger_intercept,
                "R^2=" + r_squared_text(result.kissinger_r_squared));
    figure.scientific_x_ticks();
    figure.save(interop::tool::image_file("E2890_1.png"), true);
  }
  const interop::Figure figure;
  figure.plot(result.inverse_peak_temperature, result.log_half_width, "xk");
  figure.plot(result.width_line_x, result.width_line_y, "g");
  figure.xlabel("1000/T");
  figure.ylabel("ln(t)(min)");
  figure.scientific_x_ticks();
  figure.text(x_text, result.width_line_y[1], "R^2=" + r_squared_text(result.width_r_squared));
  figure.save(interop::tool::image_file("E2890_2.png"), false);
}

}  // namespace kinvera::kinetics
