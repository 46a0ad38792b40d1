// The numerical first-order fit. The conversion range 0 … 1 is cut into 100 steps of 0.01. For
// each step in turn one pair (E, A) is fitted, by scipy's Nelder–Mead search from a common start,
// so that one Runge–Kutta step of the rate law dα/dT = (A/β)·exp(−E/(R·T))·(1 − α) carries every
// run's simulated conversion from the step's lower level temperature to its upper one as close as
// possible to the measured upper level (least squares over the runs); then every run is marched
// one step with that pair. The start comes from fitting the closed-form first-order rate to the
// runs' normalised rate curves.
#pragma once

#include <span>
#include <vector>

#include "kinetics/figures.hpp"
#include "numerics/run.hpp"

namespace kinvera::kinetics {

inline constexpr int kFitSteps = 100;

struct StartEstimate {
  double E;  // J/mol
  double A;  // 1/min
};

struct NOptResult {
  std::vector<double> E_kJ;     // per step k (conversion k/100 to (k+1)/100), kJ/mol
  std::vector<double> log10_A;  // per step, A per minute; NaN where the fitted A is negative
  StartEstimate start;
  MassCurves curves;  // per run at the 101 level temperatures: smoothed and simulated mass
};

// The closed-form first-order rate fitted, in the mean-square sense, to each run's conversion rate
// over temperature, smoothed and normalised to unit area, on 100 temperatures; from E = 80 kJ/mol,
// A = e^7 per minute. The runs are taken as they come (already heating ramps).
StartEstimate start_estimate(std::span<const numerics::Run> ramps);

// Prints the start values and the minimiser's reports to standard output, as the method always
// has.
NOptResult numerical_fit(std::span<const numerics::Run> runs);

// The measured ("act") and simulated mass of every run at the level temperatures, drawn and
// shown; no file is written.
void show_numerical_fit_figure(const NOptResult& result);

}  // namespace kinvera::kinetics
