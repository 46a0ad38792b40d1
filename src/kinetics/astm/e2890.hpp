// ASTM E2890: Kissinger's method. From each run's rate curve dG/dT (the mass as read) the peak
// temperature T_p and the width of the peak at half its height, as a time t_FWHM, are taken. A
// straight line of ln(β/T_p²) over 1/T_p gives E = −k·R and A = −k·e^b (per minute); a second
// line of ln(t_FWHM) over 1/T_p gives a second R². R = 8.314 J/(mol·K).
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "numerics/run.hpp"

namespace kinvera::kinetics {

struct E2890Result {
  std::vector<double> inverse_peak_temperature;  // 1/T_p per file, 1/K
  std::vector<double> kissinger_y;               // ln(β/T_p²) per file
  std::vector<double> log_half_width;            // ln(t_FWHM / min) per file
  // The two-point lines join extremes of the data, not values of the fits: the Kissinger line
  // runs from (largest x, smallest y) to (smallest x, largest y), the half-width line from
  // (smallest x, smallest y) to (largest x, largest y).
  std::array<double, 2> kissinger_line_x, kissinger_line_y;
  std::array<double, 2> width_line_x, width_line_y;
  double E;        // J/mol
  double log10_A;  // A per minute
  double kissinger_slope, kissinger_intercept;
  double kissinger_r_squared, width_r_squared;
};

E2890Result astm_e2890(std::span<const numerics::Run> runs);

// R² as the method shows it: five decimals.
std::string r_squared_text(double r_squared);

// "E2890_1.png" (the Kissinger plot, cropped) and "E2890_2.png" (the half-width plot).
void save_e2890_figures(const E2890Result& result);

}  // namespace kinvera::kinetics
