// What the kinetic methods share in taking up their test runs.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "data/smoothing.hpp"
#include "interop/scipy_stats.hpp"
#include "numerics/run.hpp"

namespace kinvera::kinetics {

using numerics::Run;

// The rows that a method needs of every run when it smooths the run's mass.
inline constexpr size_t kRowsToSmooth = data::kSplineMinimumValues;

// The heating ramps of the runs (data/heating_ramp.hpp), through which every method takes its
// test files. Throws std::invalid_argument, naming `method` as the tool shows it, for no run and
// for a ramp of fewer than `rows` rows; and naming the file for a run beyond what the
// chart can show and for a heating rate that is not a finite number ("test file 1 (a.csv): its
// heating rate works out as inf K/min, not a finite number; check its times") or is beyond 2^53
// K/min ("…, beyond what the tool can take; …"), which is refused before any rate is compared
// with another.
std::vector<Run> ramps_for(const std::string& method, std::span<const Run> runs, size_t rows);

// ramps_for a method that fits a line over the heating rates. Also throws, naming `method`, for
// fewer than two runs; naming the file, for a run that loses no mass, whose conversion is not
// defined; and naming `method` for runs that all heat at one rate ("Friedman: every test file heats
// at 10 K/min; the runs need different heating rates").
std::vector<Run> ramps_to_fit(const std::string& method, std::span<const Run> runs, size_t rows);

// scipy's straight line through one point per run, x being 1/T. Throws std::invalid_argument
// naming `method` when every run gives the same x, as runs at different heating rates whose mass
// follows one curve over temperature do: no line runs through a single x.
interop::LinearFit fit_across_runs(const std::string& method, std::span<const double> x,
                                   std::span<const double> y);

// The mass of test file `index` smoothed against its time by the smoothing spline of strength
// `lam`. Throws std::invalid_argument naming the file when it cannot be smoothed.
std::vector<double> smoothed_mass(const Run& run, size_t index, double lam);

// The middle-file position: files / 2 rounded to the nearest integer, a half to the even one
// (3 → 2, 5 → 2, 7 → 4).
size_t middle_file(size_t files);

}  // namespace kinvera::kinetics
