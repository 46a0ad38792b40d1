#include "kinetics/isoconversional/numerical_fit.hpp"

#include <algorithm>
#include <cmath>

#include "data/smoothing.hpp"
#include "interop/scipy_spline.hpp"
#include "interop/scipy_stats.hpp"
#include "kinetics/runs.hpp"
#include "numerics/conversion.hpp"
#include "numerics/first_order.hpp"
#include "numerics/level_search.hpp"

namespace kinvera::kinetics {
namespace {

constexpr double kSmoothing = 5e-05;
constexpr int kLevelGridPoints = 1000;
constexpr int kRateGridPoints = 100;
constexpr double kStartE = 80000;

// One run prepared for the step fits.
struct FitRun {
  double beta;
  std::vector<double> T;         // at the 101 levels
  std::vector<double> measured;  // smoothed mass there
  double G_max, G_min;
};

// Where the run's conversion reaches each level. The window of level j ≥ 1 starts at the run's
// own sample j − 1, so that a level is not found on an earlier stretch of the curve; where that
// sample does not exist or already lies beyond the level, the window is the whole run.
// Taking the level's rank as a sample index is kept on purpose: stored workbooks and their readers
// rely on it.
std::vector<double> level_temperatures(const Run& run, std::span<const double> alpha,
                                       std::span<const double> levels) {
  const numerics::PiecewiseCubic conversion = interop::cubic_spline(run.T, alpha);
  const auto [lo, hi] = std::minmax_element(run.T.begin(), run.T.end());
  const py::gil_scoped_release unlocked;
  std::vector<double> T;
  for (size_t j = 0; j < levels.size(); ++j) {
    const bool own_start = j >= 1 && j - 1 < run.size() && alpha[j - 1] <= levels[j];
    const double start = own_start ? run.T[j - 1] : *lo;
    const numerics::Grid grid{start, *hi, kLevelGridPoints};
    T.push_back(
        grid.at(static_cast<int>(numerics::first_least_on_grid(conversion, grid, levels[j]))));
  }
  return T;
}

FitRun fit_run(const Run& run, size_t index, std::span<const double> levels) {
  const std::vector<double> G = smoothed_mass(run, index, kSmoothing);
  const std::vector<double> alpha = numerics::conversion_from_mass(G);
  FitRun fit{run.beta, level_temperatures(run, alpha, levels), {}, 0, 0};
  fit.measured = interop::cubic_spline(run.T, G).at_sorted(fit.T);
  const auto [lo, hi] = std::minmax_element(G.begin(), G.end());
  fit.G_max = *hi;
  fit.G_min = *lo;
  return fit;
}

// A run's conversion rate dα/dT on an even grid between its first and last interval midpoints,
// smoothed and normalised to unit trapezoid area.
struct RateCurve {
  double beta;
  std::vector<double> T;
  std::vector<double> rate;
};

RateCurve rate_curve(const Run& run, size_t index) {
  const std::vector<double> alpha =
      numerics::conversion_from_mass(smoothed_mass(run, index, kSmoothing));
  const std::vector<double> rate = numerics::difference_quotients(alpha, run.T);
  std::vector<double> midpoints(rate.size());
  for (size_t k = 0; k < rate.size(); ++k)
    midpoints[k] = run.T[k] + 0.5 * (run.T[k + 1] - run.T[k]);
  const auto [lo, hi] = std::minmax_element(midpoints.begin(), midpoints.end());
  RateCurve curve{run.beta, numerics::Grid{*lo, *hi, kRateGridPoints}.values(), {}};
  curve.rate = data::smooth(curve.T, interop::cubic_spline(midpoints, rate).at_sorted(curve.T),
                            data::kSplineSmoothing, kSmoothing);
  double area = 0;
  for (size_t k = 0; k + 1 < curve.T.size(); ++k) {
    area += (curve.T[k + 1] - curve.T[k]) * (curve.rate[k] + curve.rate[k + 1]) * 0.5;
  }
  for (double& r : curve.rate) r /= area;
  return curve;
}

}  // namespace

StartEstimate start_estimate(std::span<const Run> ramps) {
  std::vector<RateCurve> curves;
  for (size_t k = 0; k < ramps.size(); ++k) curves.push_back(rate_curve(ramps[k], k));
  const auto mean_square = [&curves](double E, double A) {
    double sum = 0;
    size_t count = 0;
    for (const RateCurve& curve : curves) {
      for (size_t k = 0; k < curve.T.size(); ++k) {
        const double d = numerics::closed_form_rate(curve.T[k], E, A, curve.beta) - curve.rate[k];
        sum += d * d;
        ++count;
      }
    }
    return sum / static_cast<double>(count);
  };
  const auto best = interop::fmin(mean_square, {kStartE, std::exp(7.0)});
  return {best[0], best[1]};
}

NOptResult numerical_fit(std::span<const Run> runs) {
  const std::vector<Run> ramps = ramps_to_fit("Kinetic NOpt", runs, kRowsToSmooth);
  const std::vector<double> levels = numerics::Grid{0, 1, kFitSteps + 1}.values();
  std::vector<FitRun> fits;
  for (size_t k = 0; k < ramps.size(); ++k) fits.push_back(fit_run(ramps[k], k, levels));

  NOptResult result;
  result.start = start_estimate(ramps);
  py::print(result.start.E, result.start.A);

  // Simulated conversion of every run at the level temperatures, filled step by step.
  std::vector<std::vector<double>> simulated(fits.size(), std::vector<double>(levels.size(), 0.0));
  const auto march = [&](size_t f, size_t k, double E, double A) {
    const FitRun& run = fits[f];
    return numerics::runge_kutta_step(simulated[f][k], run.T[k + 1] - run.T[k], E, A, run.T[k],
                                      run.beta);
  };
  for (size_t k = 0; k < static_cast<size_t>(kFitSteps); ++k) {
    const auto squares = [&](double E, double A) {
      double sum = 0;
      for (size_t f = 0; f < fits.size(); ++f) {
        const double d = levels[k + 1] - march(f, k, E, A);
        sum += d * d;
      }
      return sum;
    };
    const auto [E, A] = interop::fmin(squares, {result.start.E, result.start.A});
    for (size_t f = 0; f < fits.size(); ++f) simulated[f][k + 1] = march(f, k, E, A);
    result.E_kJ.push_back(E / 1000);
    result.log10_A.push_back(std::log10(A));
  }

  for (size_t f = 0; f < fits.size(); ++f) {
    const FitRun& run = fits[f];
    std::vector<double> mass(levels.size());
    for (size_t j = 0; j < levels.size(); ++j) {
      mass[j] = run.G_max - (run.G_max - run.G_min) * simulated[f][j];
    }
    result.curves.T.push_back(run.T);
    result.curves.measured.push_back(run.measured);
    result.curves.simulated.push_back(std::move(mass));
    result.curves.beta.push_back(run.beta);
  }
  return result;
}

void show_numerical_fit_figure(const NOptResult& result) {
  const interop::Figure figure;
  draw_mass_curves(figure, result.curves, "act");
  figure.show();
}

}  // namespace kinvera::kinetics
