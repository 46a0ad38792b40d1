/*
 * Turns measured runs into the x and y curves that Python plots: mass, conversion and conversion
 * rate against temperature or time, and temperature and rate at fixed conversion levels. The mass
 * and conversion plots work straight on the TGData entries through curves_of_entries. The rate and
 * level plots first build Run values with runs_from_tgdata, compute on plain vectors and turn the
 * results into arrays at the end. Both paths get their conversion from conversion_percent, and no
 * state is kept between calls.
 */
#include "data/series.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "data/heating_ramp.hpp"
#include "data/smoothing.hpp"
#include "data/tgdata.hpp"
#include "interop/scipy_spline.hpp"
#include "numerics/iso_temperature.hpp"

namespace kinvera::data {
namespace {

constexpr double kRateSmoothing = 0.00005;
constexpr int kLevelCount = 99;
constexpr int kGridPoints = 10000;

// NaN-propagating extremes, as numpy's max and min.
std::pair<double, double> min_max(std::span<const double> values) {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -lo;
  for (const double v : values) {
    // std::min and std::max would skip a NaN in this argument order, so it is returned by hand.
    // Empty input leaves lo at +infinity and hi at -infinity.
    if (std::isnan(v)) return {v, v};
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  return {lo, hi};
}

// Forward differences dy/dx, at the earlier point of each pair.
std::vector<double> forward_rate(std::span<const double> y, std::span<const double> x) {
  // One value fewer than y; the empty check keeps size() - 1 from wrapping round. With y = {0, 10,
  // 30} and x = {0, 5, 10} the rates are {2, 4}.
  std::vector<double> rate(y.empty() ? 0 : y.size() - 1);
  for (size_t k = 0; k < rate.size(); ++k) rate[k] = (y[k + 1] - y[k]) / (x[k + 1] - x[k]);
  return rate;
}

// The rows whose time exceeds that of every earlier row kept (a NaN time never does).
std::vector<size_t> advancing_rows(std::span<const double> t) {
  std::vector<size_t> rows;
  double last = -std::numeric_limits<double>::infinity();
  for (size_t k = 0; k < t.size(); ++k) {
    // The strict comparison drops repeated times too, so forward_rate never divides by a zero time
    // step: {0, 1, 1, 0.5, 2} keeps rows 0, 1 and 4.
    if (t[k] > last) {
      rows.push_back(k);
      last = t[k];
    }
  }
  return rows;
}

std::vector<double> pick(std::span<const double> values, std::span<const size_t> rows) {
  std::vector<double> out(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) out[i] = values[rows[i]];
  return out;
}

// Options 1 and 3 select the same axis, and the time values are not turned into logarithms here.
CurveAxis curve_axis(py::handle option) {
  if (option.is_none()) throw py::type_error("option is missing");
  for (const auto& [value, axis] :
       {std::pair{1, CurveAxis::Time}, {2, CurveAxis::Temperature}, {3, CurveAxis::Time}}) {
    if (interop::compares_equal(option, value)) return axis;
  }
  throw std::invalid_argument("option " + interop::text_of(option) +
                              " is not one of 1 (time), 2 (temperature) and 3 (log time)");
}

py::list pair_list(py::list x, py::list y) {
  py::list pair;
  pair.append(std::move(x));
  pair.append(std::move(y));
  return pair;
}

// An entry of TGData as it is, once it is known to hold numbers.
py::object numbers_entry(py::object entry, const std::string& name) {
  // Called for its check alone; the caller gets the same Python object back, not the converted
  // array.
  interop::as_double_array(entry, name);
  return entry;
}

// Per file, the x entry of TGData itself (temperature at n·i, time at n·i + n − 1) and the curve
// that `y_of` makes of the mass entry at n·i + 1 (given with its name for errors).
py::list curves_of_entries(py::handle tgdata, py::handle n_eachfile, py::handle option,
                           const std::function<py::object(py::object, const std::string&)>& y_of) {
  const size_t files = file_count(tgdata, n_eachfile);  // checks both
  const int per_file = entries_per_file(n_eachfile);
  const auto n = static_cast<size_t>(per_file);
  const CurveAxis axis = curve_axis(option);
  const auto entries = py::reinterpret_borrow<py::sequence>(tgdata);
  py::list x;
  py::list y;
  for (size_t i = 0; i < files; ++i) {
    y.append(y_of(entries[n * i + 1], entry_name(n * i + 1, per_file)));
    // With n = 4, file 1 has its temperature at entry 4, its mass at 5 and its time at 7.
    const size_t x_entry = axis == CurveAxis::Temperature ? n * i : n * i + n - 1;
    x.append(numbers_entry(entries[x_entry], entry_name(x_entry, per_file)));
  }
  return pair_list(x, y);
}

py::list arrays(const std::vector<std::vector<double>>& rows) {
  py::list list;
  for (const auto& row : rows) list.append(interop::to_array(row));
  return list;
}

}  // namespace

// The highest mass maps to 0 and the lowest to 100: {10, 8, 6} gives {0, 50, 100}. A constant mass
// divides zero by zero and gives NaN, and one NaN in G makes the whole result NaN.
std::vector<double> conversion_percent(std::span<const double> G) {
  const auto [lo, hi] = min_max(G);
  std::vector<double> C(G.size());
  for (size_t k = 0; k < G.size(); ++k) C[k] = (hi - G[k]) / (hi - lo) * 100;
  return C;
}

CurveSeries conversion_rate_series(std::span<const Run> runs, CurveAxis axis) {
  CurveSeries series;
  for (size_t i = 0; i < runs.size(); ++i) {
    const Run& run = runs[i];
    const std::vector<size_t> rows = advancing_rows(run.t);
    require_rows(run, i, rows.size(), "advance in time", {"Conversion Rate", kSplineMinimumValues});
    // Time, mass and temperature must be picked by the same rows, or the curves would no longer
    // match point for point.
    const std::vector<double> t = pick(run.t, rows);
    const std::vector<double> G =
        smooth_run_mass(run, i, t, pick(run.G, rows), kSplineSmoothing, kRateSmoothing);
    series.y.push_back(forward_rate(conversion_percent(G), t));
    std::vector<double> x = axis == CurveAxis::Temperature ? pick(run.T, rows) : t;
    // The rate has no value at the last row, so x loses that row to stay as long as y.
    x.pop_back();
    series.x.push_back(std::move(x));
  }
  return series;
}

// Runs from 1 to 99 percent in steps of 1. Scaling the fractions can leave rounding in the last
// bits, so don't compare a level exactly with a whole number.
std::vector<double> conversion_levels() {
  const numerics::Grid fractions{0.01, 0.99, kLevelCount};
  std::vector<double> levels = fractions.values();
  for (double& level : levels) level *= 100;
  return levels;
}

LevelTemperatures conversion_to_temperature(std::span<const Run> runs) {
  LevelTemperatures result{conversion_levels(), {}, {}};
  // The rate spline runs through the differences of neighbouring rows.
  const std::vector<Run> ramps =
      heating_ramps(runs, {"MassConvtoTemp", interop::kCubicSplineMinimumPoints + 1});
  for (size_t i = 0; i < ramps.size(); ++i) {
    const Run& ramp = ramps[i];
    // Must come before conversion_percent, which divides by the spread of the mass.
    require_mass_loss(ramp, test_file(ramp, i));
    const std::vector<double> C = conversion_percent(ramp.G);
    const std::vector<double> R = forward_rate(C, ramp.T);
    const numerics::PiecewiseCubic conversion = interop::cubic_spline(ramp.T, C);
    const numerics::PiecewiseCubic rate =
        interop::cubic_spline(std::span(ramp.T).first(R.size()), R);
    const auto [min_T, max_T] = min_max(ramp.T);
    std::vector<double> temperatures;
    std::vector<double> rates;
    for (size_t j = 0; j < result.levels.size(); ++j) {
      const double level = result.levels[j];
      // From the sample before this level's rank, unless it is missing or already past the level.
      // Kept on purpose: stored tables and workbooks and their readers rely on it.
      const bool from_sample = j >= 1 && j - 1 < ramp.size() && C[j - 1] <= level;
      // The level's index, not its value, picks the starting row: at j = 5 (level 6) the search
      // starts at ramp.T[4] if C[4] is at most 6, else at the lowest temperature. In a ramp of 50
      // rows, levels from j = 51 on start at the lowest temperature.
      const numerics::Grid grid{from_sample ? ramp.T[j - 1] : min_T, max_T, kGridPoints};
      const double theta = numerics::find_iso_temperature(conversion, level, grid);
      temperatures.push_back(theta);
      // The rate is read from its own spline at the temperature just found, so both lists stay in
      // step with the levels.
      rates.push_back(rate(theta));
    }
    result.temperatures.push_back(std::move(temperatures));
    result.rates.push_back(std::move(rates));
  }
  return result;
}

// Both lists hold TGData's own entries, so changing a returned curve in place changes TGData too.
py::list slfplot_mass(py::object, py::object tgdata, py::object n_eachfile, py::object option) {
  return curves_of_entries(tgdata, n_eachfile, option, &numbers_entry);
}

py::list slfplot_mass_conv(py::object, py::object tgdata, py::object n_eachfile,
                           py::object option) {
  return curves_of_entries(
      tgdata, n_eachfile, option, [](py::object mass, const std::string& name) -> py::object {
        // The y values are newly computed, while x is still the TGData entry itself.
        return interop::to_array(conversion_percent(interop::to_vector(mass, name)));
      });
}

py::list slfplot_dmass_conv(py::object, py::object tgdata, py::object n_eachfile,
                            py::object option) {
  // The runs are built before the option is looked at, so an error in tgdata is raised ahead of
  // one in option.
  const std::vector<Run> runs = runs_from_tgdata(tgdata, n_eachfile);
  const CurveSeries rates = conversion_rate_series(runs, curve_axis(option));
  return pair_list(arrays(rates.x), arrays(rates.y));
}

py::list slfplot_mass_conv_to_temp(py::object, py::object tgdata, py::object n_eachfile) {
  const std::vector<Run> runs = runs_from_tgdata(tgdata, n_eachfile);
  const LevelTemperatures found = conversion_to_temperature(runs);
  // The levels are shared by the runs, but each run gets its own copy so that x and y lists have
  // equal length.
  const std::vector<std::vector<double>> levels(runs.size(), found.levels);
  py::list series;
  // The order is two x, y pairs: levels with temperatures, then levels with rates. For two runs,
  // each of the four lists holds two arrays of 99 values.
  series.append(arrays(levels));
  series.append(arrays(found.temperatures));
  series.append(arrays(levels));
  series.append(arrays(found.rates));
  return series;
}

}  // namespace kinvera::data
