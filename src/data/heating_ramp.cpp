#include "data/heating_ramp.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kinvera::data {
namespace {

constexpr size_t kMinimumRows = 10;

bool rises_strictly(const std::vector<double>& values) {
  return std::adjacent_find(values.begin(), values.end(), std::greater_equal<double>()) ==
         values.end();
}

[[noreturn]] void refuse(const std::string& file, const std::string& why) {
  throw std::invalid_argument(file + ": " + why);
}

// Mean of dT/dt over consecutive kept rows.
double mean_rate(const std::vector<double>& T, const std::vector<double>& t) {
  double sum = 0;
  for (size_t k = 1; k < T.size(); ++k) sum += (T[k] - T[k - 1]) / (t[k] - t[k - 1]);
  return sum / static_cast<double>(T.size() - 1);
}

}  // namespace

Run heating_ramp(const Run& run, const std::string& file) {
  const size_t n = run.size();
  if (run.G.size() != n || run.t.size() != n) refuse(file, "its columns differ in length");
  for (const auto* column : {&run.T, &run.G, &run.t}) {
    const auto bad =
        std::find_if(column->begin(), column->end(), [](double v) { return !std::isfinite(v); });
    if (bad != column->end()) {
      refuse(file, "row " + std::to_string(bad - column->begin() + 1) +
                       " holds a value that is not a finite number");
    }
  }
  if (n < kMinimumRows) {
    refuse(file, "it has " + std::to_string(n) + " rows; at least " + std::to_string(kMinimumRows) +
                     " are needed");
  }
  if (rises_strictly(run.T) && rises_strictly(run.t)) return run;

  const auto [lo, hi] = std::minmax_element(run.T.begin(), run.T.end());
  const double span = *hi - *lo;
  auto first_at = [&](double fraction) {
    const double level = *lo + fraction * span;
    return static_cast<size_t>(
        std::find_if(run.T.begin(), run.T.end(), [&](double v) { return v >= level; }) -
        run.T.begin());
  };
  const size_t i = first_at(0.25);
  const size_t j = first_at(0.75);
  const double r = (run.T[j] - run.T[i]) / (run.t[j] - run.t[i]);
  if (!(r > 0) || !std::isfinite(r)) {
    refuse(file, "its temperature does not rise with time between 25 % and 75 % of its range");
  }

  Run ramp;
  double max_T = run.T[0];
  double max_t = run.t[0];
  for (size_t k = 1; k < n; ++k) {
    const double dT = run.T[k] - run.T[k - 1];
    const double dt = run.t[k] - run.t[k - 1];
    if (run.T[k] > max_T && run.t[k] > max_t && dT >= r * dt / 2) {
      ramp.T.push_back(run.T[k]);
      ramp.G.push_back(run.G[k]);
      ramp.t.push_back(run.t[k]);
    }
    max_T = std::max(max_T, run.T[k]);
    max_t = std::max(max_t, run.t[k]);
  }
  if (ramp.size() < kMinimumRows) {
    refuse(file, "only " + std::to_string(ramp.size()) + " of its rows heat steadily; at least " +
                     std::to_string(kMinimumRows) + " are needed");
  }
  ramp.beta = mean_rate(ramp.T, ramp.t);
  return ramp;
}

std::vector<Run> heating_ramps(std::span<const Run> runs) {
  std::vector<Run> ramps;
  ramps.reserve(runs.size());
  for (size_t k = 0; k < runs.size(); ++k) {
    ramps.push_back(heating_ramp(runs[k], "test file " + std::to_string(k + 1)));
  }
  return ramps;
}

}  // namespace kinvera::data
