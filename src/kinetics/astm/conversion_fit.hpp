// The first-order check of a kinetic result: for every run, on 100 temperatures across its range,
// the smoothed measured mass beside the mass that a first-order decomposition with E and A would
// leave at the run's heating rate, G_sim = max G − (max G − min G)·(1 − exp(−(A/β)·Λ(T))).
#pragma once

#include <span>
#include <string>

#include "kinetics/figures.hpp"
#include "numerics/run.hpp"

namespace kinvera::kinetics {

// Per run, in file order: T (100 temperatures from the lowest to the highest), measured, simulated.
using ConversionFitSeries = MassCurves;

// E in J/mol, A in the time unit of the heating rates (per minute).
ConversionFitSeries simulate_conversion(std::span<const numerics::Run> runs, double E, double A);

// Both curves of every run in one figure, saved as `file_name` in the image folder.
void save_conversion_fit_figure(const ConversionFitSeries& series, const std::string& file_name);

}  // namespace kinvera::kinetics
