// ASTM E1641: the Ozawa/Flynn/Wall method at one conversion with the standard's integration
// constants. For each run the temperature T_α where its smoothed conversion reaches the level is
// found; log10 β is fitted as a straight line over 1/T_α; from the slope k the first estimate
// E = −(R/0.457)·k is refined as E = −R·k/b(x), x = E/(R·T_c) at the middle-but-one file, until it
// settles within 1 %; then A = −(β_c·R/E)·ln(1 − α)·10^a(x). R = 8.316 J/(mol·K) here.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "numerics/run.hpp"

namespace kinvera::kinetics {

inline constexpr double kE1641Level = 0.05;

struct E1641FitResult {
  double E;      // J/mol, the last corrected value
  double E_err;  // J/mol, from the slope's standard error
  double A;      // 1/min
  double A_err;  // 1/min
  double r_squared;
  std::vector<double> inverse_T;   // 1/T_α per file, 1/K
  std::vector<double> log10_beta;  // log10 of each heating rate in K/min
  std::array<double, 2> line_x;    // [1/min T_α, 1/max T_α]
  std::array<double, 2> line_y;    // the fitted line there
};

struct E1641Result {
  E1641FitResult fit;
  double level;    // the conversion level, 0.05
  double log10_A;  // A in 1/min
};

// At conversion `level`. The constants a and b come from splines through the standard's table
// for x up to 60 and from the functions the table is made of above it. Throws
// std::invalid_argument when the estimate is not positive or does not settle.
E1641FitResult astm_e1641_fit(std::span<const numerics::Run> runs, double level);

// At the level 0.05.
E1641Result astm_e1641(std::span<const numerics::Run> runs);

// "E1641.png": the points, the fitted line, and R² with six decimals as the title.
void save_e1641_figure(const E1641Result& result);

// "1641_E.png": E in kJ/mol at the level, with its error bar.
void save_e1641_error_bar_figure(const E1641Result& result);

}  // namespace kinvera::kinetics
