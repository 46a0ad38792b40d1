// The isoconversional methods: Ozawa-Flynn-Wall, Kissinger-Akahira-Sunose and Friedman. At each
// conversion level the temperature where each run's smoothed conversion reaches it is found, and a
// straight line through one point per run, y over 1/T, gives E and ln A of that level:
//
//   OFW       y = ln β            E = −k·R/1.052   ln A = c + 5.331 − ln(E/(R·g(α)))   (Doyle)
//   KAS       y = ln(β/T²)        E = −k·R         ln A = c − ln(R/(E·g(α)))
//   Friedman  y = ln(dα/dt)       E = −k·R         ln A = c − ln(1 − α)
//
// with g(α) = −ln(1 − α) the first-order integral, k and c the slope and intercept of the level's
// line and R = 8.314 J/(mol·K). OFW and KAS have A per minute; Friedman's rates, and so its A, are
// per hour.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "kinetics/means.hpp"
#include "numerics/run.hpp"

namespace kinvera::kinetics {

enum class Isoconversional { OFW, KAS, Friedman };

// Friedman's per-hour unit: its rates are the per-minute rates times this, and its A divided by
// this is A per minute, the time unit of the heating rates and of every simulation.
inline constexpr double kMinutesPerHour = 60;

struct IsoconversionalResult {
  std::vector<double> levels;                 // the conversion levels, ascending
  std::vector<std::vector<double>> x;         // per level: 1/T of each file, 1/K
  std::vector<std::vector<double>> y;         // per level: the method's y of each file
  std::vector<std::array<double, 2>> line_x;  // per level: 1/T of the first and the last file
  std::vector<std::array<double, 2>> line_y;  // per level: the fitted line there
  std::vector<double> E;                      // per level, J/mol
  std::vector<double> E_err;                  // standard error of E, J/mol
  std::vector<double> lnA;                    // ln A
  std::vector<double> lnA_err;                // its error
  std::vector<double> r_squared;

  std::vector<double> E_kJ() const;      // E/1000
  std::vector<double> E_err_kJ() const;  // E_err/1000
  std::vector<double> log10_A() const;
  std::vector<double> log10_A_err() const;
  // Means of E and of log10 A (the mean of ln A, in base 10) over the levels.
  KineticMeans means() const;
};

// `level_count` levels spread evenly from 0.05 to 0.95, both included.
IsoconversionalResult isoconversional(Isoconversional method, std::span<const numerics::Run> runs,
                                      int level_count);

// The method figure ("OFW.png", "KAS.png", "Friedman.png"): per level the points, the fitted line
// and its R², and the smallest and largest levels labelled.
void save_isoconversional_figure(Isoconversional method, const IsoconversionalResult& result);

// The two error-bar figures: E in kJ/mol ("OFW_E.png") and log10 A ("OFW_log10_A.png",
// "Friedman_logA.png").
void save_isoconversional_error_bars(Isoconversional method, const IsoconversionalResult& result);

}  // namespace kinvera::kinetics
