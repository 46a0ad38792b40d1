// The per-file curves drawn by the data views and written as curve tables: mass, conversion and
// conversion rate against time or temperature, and the temperature of each conversion level.
#pragma once

#include <span>
#include <vector>

#include "interop/py.hpp"
#include "numerics/run.hpp"

namespace kinvera::data {

using numerics::Run;

// What the x values of a curve are.
enum class CurveAxis {
  Time,         // option 1, and 3 (the views take the logarithm themselves)
  Temperature,  // option 2
};

// Conversion in %: (max G − G) / (max G − min G) · 100, NaN everywhere when G holds a NaN or
// never changes.
std::vector<double> conversion_percent(std::span<const double> G);

// Per file, one curve.
struct CurveSeries {
  std::vector<std::vector<double>> x;
  std::vector<std::vector<double>> y;
};

// Conversion rate in % per minute: the mass smoothed over time (spline, strength 0.00005), its
// conversion, and the forward difference over time, at the earlier row of each pair. Rows whose
// time does not advance are left out. Throws std::invalid_argument naming the test file when fewer
// rows remain than the smoothing spline needs, or the smoothing fails.
CurveSeries conversion_rate_series(std::span<const Run> runs, CurveAxis axis);

// The conversion levels 1, 2, ..., 99 % as numpy's linspace(0.01, 0.99, 99) · 100 gives them.
std::vector<double> conversion_levels();

// Per file, the temperature (K) at which its conversion reaches each level, and the conversion
// rate over temperature (% per K) there.
struct LevelTemperatures {
  std::vector<double> levels;                     // %, as conversion_levels()
  std::vector<std::vector<double>> temperatures;  // per file, per level
  std::vector<std::vector<double>> rates;         // per file, per level
};

// Each run is taken through its heating ramp. A level is searched on 10000 even temperatures from
// the file's sample j − 1 (min T for the 1 % level, and where that sample is missing or already
// past the level) to max T. Throws std::invalid_argument naming the test file for a run without a
// ramp, with a ramp of fewer than 3 rows (the rate spline needs two rates) or without a change of
// mass.
LevelTemperatures conversion_to_temperature(std::span<const Run> runs);

// The window methods, over TGData and n_eachfile.
py::list slfplot_mass(py::object self, py::object tgdata, py::object n_eachfile, py::object option);
py::list slfplot_mass_conv(py::object self, py::object tgdata, py::object n_eachfile,
                           py::object option);
py::list slfplot_dmass_conv(py::object self, py::object tgdata, py::object n_eachfile,
                            py::object option);
py::list slfplot_mass_conv_to_temp(py::object self, py::object tgdata, py::object n_eachfile);

}  // namespace kinvera::data
