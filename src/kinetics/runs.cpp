#include "kinetics/runs.hpp"

#include <stdexcept>

#include "data/heating_ramp.hpp"

namespace kinvera::kinetics {

std::vector<Run> ramps_for(const std::string& method, std::span<const Run> runs, size_t rows) {
  if (runs.size() < 2) {
    throw std::invalid_argument(method + " needs test files at two or more heating rates, got " +
                                std::to_string(runs.size()));
  }
  return data::heating_ramps(runs, {method, rows});
}

std::vector<double> smoothed_mass(const Run& run, double lam) {
  return data::smooth(run.t, run.G, data::kSplineSmoothing, lam);
}

size_t middle_file(size_t files) {
  const size_t half = files / 2;
  if (files % 2 == 0) return half;
  return half % 2 == 0 ? half : half + 1;
}

}  // namespace kinvera::kinetics
