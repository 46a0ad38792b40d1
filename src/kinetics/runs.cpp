#include "kinetics/runs.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "data/heating_ramp.hpp"
#include "numerics/text.hpp"

namespace kinvera::kinetics {
namespace {

// The fastest heating rate the tool takes, in K/min: 2^53, up to which it holds whole numbers
// exactly.
constexpr double kFastestHeatingRate = 0x1p53;

}  // namespace

std::vector<Run> ramps_for(const std::string& method, std::span<const Run> runs, size_t rows) {
  if (runs.empty()) throw std::invalid_argument(method + " needs a test file, got none");
  std::vector<Run> ramps = data::heating_ramps(runs, {method, rows});
  // Times that hardly advance give a rate whose steps overflow, or a few steps that outweigh all
  // the others. A rate beyond the fastest that the tool takes (far beyond any heating) is refused
  // as one that is not finite is.
  for (size_t k = 0; k < ramps.size(); ++k) {
    const double beta = ramps[k].beta;
    if (std::isfinite(beta) && std::fabs(beta) <= kFastestHeatingRate) continue;
    throw std::invalid_argument(
        data::test_file(runs[k], k) + ": its heating rate works out as " +
        numerics::float_text(beta) + " K/min, " +
        (std::isfinite(beta) ? "beyond what the tool can take" : "not a finite number") +
        "; check its times");
  }
  return ramps;
}

std::vector<Run> ramps_to_fit(const std::string& method, std::span<const Run> runs, size_t rows) {
  if (runs.size() < 2) {
    throw std::invalid_argument(method + " needs test files at two or more heating rates, got " +
                                std::to_string(runs.size()));
  }
  std::vector<Run> ramps = ramps_for(method, runs, rows);
  for (size_t k = 0; k < ramps.size(); ++k)
    data::require_mass_loss(ramps[k], data::test_file(runs[k], k));
  // One heating rate for all runs, as copies of one run or repeats of one programme give: every
  // line over the heating rates would run through a single rate. Rates that differ only by the
  // rounding of their mean count as one.
  const auto [slowest, fastest] = std::minmax_element(
      ramps.begin(), ramps.end(), [](const Run& a, const Run& b) { return a.beta < b.beta; });
  if (fastest->beta - slowest->beta <= 1e-9 * std::abs(fastest->beta)) {
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.4g", fastest->beta);
    throw std::invalid_argument(method + ": every test file heats at " + rate +
                                " K/min; the runs need different heating rates");
  }
  return ramps;
}

interop::LinearFit fit_across_runs(const std::string& method, std::span<const double> x,
                                   std::span<const double> y) {
  // scipy's own test: the highest x equals the lowest. Runs of one heating rate are refused
  // before; these heat at different rates but reach their conversion or peak at one temperature.
  const auto [lowest, highest] = std::minmax_element(x.begin(), x.end());
  if (x.size() > 1 && *lowest == *highest) {
    throw std::invalid_argument(method +
                                ": every test file gives the same temperature, so no line runs "
                                "across the heating rates; check the files and their heating "
                                "rates");
  }
  return interop::linregress(x, y);
}

std::vector<double> smoothed_mass(const Run& run, size_t index, double lam) {
  return data::smooth_run_mass(run, index, run.t, run.G, data::kSplineSmoothing, lam);
}

size_t middle_file(size_t files) {
  const size_t half = files / 2;
  if (files % 2 == 0) return half;
  return half % 2 == 0 ? half : half + 1;
}

}  // namespace kinvera::kinetics
