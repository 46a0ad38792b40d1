// Figures that several kinetic methods share. Each is one figure sequence (interop/pyplot.hpp),
// saved into the image folder.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "interop/pyplot.hpp"

namespace kinvera::kinetics {

// `value` with `decimals` decimals, as the interpreter's format(value, ".5f") writes it.
std::string fixed_decimals(double value, int decimals);

// The colour of the curves of test file `file` in the mass figures: "darkred", "orange",
// "dodgerblue", "black", then further distinct colours, cycling after the last.
const std::string& run_colour(size_t file);

// A kinetic parameter over the conversion level with its error bars, saved cropped as
// `from` + "_" + `name` + ".png"; the y label is `name` followed by `unit`. The values may be
// numbers or arrays of one shape.
void save_error_bar_figure(py::handle levels, py::handle values, py::handle errors,
                           const std::string& from, const std::string& name,
                           const std::string& unit);
void save_error_bar_figure(std::span<const double> levels, std::span<const double> values,
                           std::span<const double> errors, const std::string& from,
                           const std::string& name, const std::string& unit);

// Measured and simulated mass curves of every run over temperature.
struct MassCurves {
  std::vector<std::vector<double>> T;          // per run: the temperatures, K
  std::vector<std::vector<double>> measured;   // per run: smoothed measured mass there, %
  std::vector<std::vector<double>> simulated;  // per run: first-order mass there, %
  std::vector<double> beta;                    // per run: heating rate, K/min
};

// Draws, per run, the measured mass as markers "o" labelled `measured_tag` + heating rate (one
// decimal, "exp10.0") and the simulated mass as a line labelled "sim" + heating rate, in the run's
// colour, with the axis labels T(K) and Mass(%) and a legend.
void draw_mass_curves(const interop::Figure& figure, const MassCurves& curves,
                      const std::string& measured_tag);

}  // namespace kinvera::kinetics
