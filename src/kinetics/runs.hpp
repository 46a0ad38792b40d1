// What the kinetic methods share in taking up their test runs.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "numerics/run.hpp"

namespace kinvera::kinetics {

using numerics::Run;

// The heating ramps of the runs (data/heating_ramp.hpp), through which every method takes its
// test files. Throws std::invalid_argument, naming `method`, for fewer than two runs: a straight
// line needs two heating rates.
std::vector<Run> ramps_for(const std::string& method, std::span<const Run> runs);

// The run's mass smoothed against its time by the smoothing spline of strength `lam`.
std::vector<double> smoothed_mass(const Run& run, double lam);

// The middle-file position: files / 2 rounded to the nearest integer, a half to the even one
// (3 → 2, 5 → 2, 7 → 4).
size_t middle_file(size_t files);

}  // namespace kinvera::kinetics
