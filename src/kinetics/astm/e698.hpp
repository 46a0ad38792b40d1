// ASTM E698: the activation energy from the shift of the peak of the mass-loss rate with the
// heating rate. log10 β is fitted as a straight line over 1/T_peak; the slope k gives a first
// estimate E = −2.19·R·k, which is refined with the table of D = 1 + 2/x (x = E/(R·T_m), T_m the
// peak temperature of the middle file) as E = −2.303·R·k/D until it settles within 1 %.
// R = 8.314 J/(mol·K). The method gives no pre-exponential factor.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "numerics/run.hpp"

namespace kinvera::kinetics {

struct E698Result {
  double E;                                      // J/mol, the last corrected value
  std::vector<double> inverse_peak_temperature;  // 1/T_peak per file, 1/K
  std::vector<double> log10_beta;                // log10 of each heating rate in K/min
  std::array<double, 2> line_x;                  // [1/min T_peak, 1/max T_peak]
  std::array<double, 2> line_y;                  // the fitted line there
  double r_squared;
};

// The peak of each run is the steepest interval of its smoothed mass (strength 0.0008) over the
// measured temperatures, at the interval's mid-temperature. Throws std::invalid_argument when the
// estimate is not positive or does not settle.
E698Result astm_e698(std::span<const numerics::Run> runs);

// "E698.png": the points, the fitted line and its R².
void save_e698_figure(const E698Result& result);

}  // namespace kinvera::kinetics
