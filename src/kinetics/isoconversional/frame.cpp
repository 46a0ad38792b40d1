/*
 * Runs the three isoconversional methods through one shared procedure. Each run is smoothed,
 * converted to conversion over temperature, and searched for the temperature at which it reaches
 * each level. Then, level by level, a line is fitted across the runs and turned into E and ln A.
 * What differs between methods sits in a table of constants and function pointers that the
 * calculation and the figures both consult. Results are stored by level, so one index means the
 * same level in every vector.
 */
#include "kinetics/isoconversional/frame.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "data/smoothing.hpp"
#include "interop/pyplot.hpp"
#include "interop/scipy_spline.hpp"
#include "interop/scipy_stats.hpp"
#include "interop/tool.hpp"
#include "kinetics/figures.hpp"
#include "kinetics/runs.hpp"
#include "numerics/conversion.hpp"
#include "numerics/first_order.hpp"
#include "numerics/iso_temperature.hpp"
#include "numerics/level_search.hpp"
#include "numerics/text.hpp"

namespace kinvera::kinetics {
namespace {

constexpr double kSmoothing = 5e-05;
constexpr int kGridPoints = 100000;
constexpr double R = numerics::kGasConstant;
constexpr int kRateWindow = 10;  // samples of the moving average of Friedman's rate

// Values for one conversion level: energies in J/mol and natural logarithms of A. Conversion to
// kJ/mol and base 10 is left to the accessors of the result.
struct LevelKinetics {
  double E, E_err, lnA, lnA_err;
};

// Where the three methods differ.
struct Method {
  const char* name;
  bool uses_rate;  // Friedman: the conversion rate at every level
  // Gives the ordinate of one point. All methods receive the same three inputs and ignore those
  // they do not use; rate is 0.0 unless uses_rate is set.
  double (*y)(double beta, double T, double rate);
  LevelKinetics (*kinetics)(const interop::LinearFit& line, double alpha);
  // Figure.
  const char* figure;
  const char* y_label;
  int r_squared_decimals;      // -1: the full float text
  bool labels_at_first_level;  // both level labels at the height of the first level's point
  bool scientific_x;
  bool tight;
  // Error-bar figures.
  const char* tag;
  const char* log_A_name;
  const char* log_A_unit;
};

LevelKinetics ofw(const interop::LinearFit& line, double alpha) {
  const double E = -line.slope * R / 1.052;
  const double E_err = R * line.slope_stderr / 1.052;
  // With g = -ln(1 - alpha), the line's intercept is ln(A·E/(R·g)) - 5.331, solved here for ln A.
  // Both factors in the quotient are negative, so the logarithm gets a positive number: E/R =
  // 20000 K at alpha = 0.5 gives 20000/0.693, whose logarithm is about 10.27. The error adds
  // E_err/E, the change of ln E for a small change in E.
  return {E, E_err, (line.intercept + 5.331) - std::log((-E / R) / std::log(1 - alpha)),
          line.intercept_stderr + E_err / E};
}

LevelKinetics kas(const interop::LinearFit& line, double alpha) {
  const double E = -line.slope * R;
  const double E_err = R * line.slope_stderr;
  // Here the intercept is ln(A·R/(E·g)), so E stands in the denominator, the inverse of its place
  // in ofw. Again two negative factors make the logarithm's argument positive.
  return {E, E_err, line.intercept - std::log((-R / E) / std::log(1 - alpha)),
          line.intercept_stderr + E_err / E};
}

LevelKinetics friedman(const interop::LinearFit& line, double alpha) {
  // For a first-order reaction, ln(rate) = ln A + ln(1 - alpha) - E/(R·T). At alpha = 0.95 the
  // correction adds about 3.00 to the intercept. E does not enter it, so the error is the
  // intercept's alone.
  return {-line.slope * R, R * line.slope_stderr, line.intercept - std::log(1 - alpha),
          line.intercept_stderr};
}

const Method& method_of(Isoconversional method) {
  // The tables are static, so the returned reference remains valid for the whole program. The
  // designated initialisers have to keep the order of the struct's members.
  static const Method kOfw{
      .name = "Ozawa-Flynn-Wall",
      .uses_rate = false,
      .y = [](double beta, double, double) { return std::log(beta); },
      .kinetics = ofw,
      .figure = "OFW.png",
      .y_label = "ln(beta)",
      .r_squared_decimals = -1,
      .labels_at_first_level = false,
      .scientific_x = true,
      .tight = false,
      .tag = "OFW",
      .log_A_name = "log10_A",
      .log_A_unit = "(min^-1)",
  };
  static const Method kKas{
      .name = "Kissinger-Akahira-Sunose",
      .uses_rate = false,
      .y = [](double beta, double T, double) { return std::log(beta / (T * T)); },
      .kinetics = kas,
      .figure = "KAS.png",
      .y_label = "ln(beta/T^2)",
      .r_squared_decimals = 5,
      .labels_at_first_level = true,
      .scientific_x = true,
      .tight = false,
      .tag = "KAS",
      .log_A_name = "log10_A",
      .log_A_unit = "(min^-1)",
  };
  // The rate is taken per hour, so the resulting A is per hour too, unlike the per-minute values
  // of the other two methods.
  static const Method kFriedman{
      .name = "Friedman",
      .uses_rate = true,
      .y = [](double, double, double rate) { return std::log(rate); },
      .kinetics = friedman,
      .figure = "Friedman.png",
      .y_label = "ln(dalpha/dt),unit of time:HR",
      .r_squared_decimals = -1,
      .labels_at_first_level = false,
      .scientific_x = false,
      .tight = true,
      .tag = "Friedman",
      .log_A_name = "logA",
      .log_A_unit = "(Log(h^-1))",
  };
  switch (method) {
    case Isoconversional::OFW:
      return kOfw;
    case Isoconversional::KAS:
      return kKas;
    case Isoconversional::Friedman:
      return kFriedman;
  }
  // Reached only by a value outside the enumerators handled above.
  throw std::logic_error("unknown isoconversional method");
}

// Where one run reaches every level, and (for Friedman) its conversion rate per hour there.
struct RunAtLevels {
  std::vector<double> T;
  std::vector<double> rate;
};

std::vector<double> rate_per_hour(const Run& run, std::span<const double> alpha) {
  std::vector<double> rate = numerics::difference_quotients(alpha, run.T);
  // Per kelvin times K/min gives per minute, then per hour: 0.01 per K at 10 K/min is 0.1 per
  // minute, or 6 per hour.
  for (double& r : rate) r = r * run.beta * kMinutesPerHour;
  return data::smooth(std::span(run.T).first(rate.size()), rate, data::kMovingAverage, kRateWindow);
}

// Every method smooths the mass; Friedman's moving average runs over the rates between
// neighbouring rows, one fewer than the rows.
size_t rows_needed(const Method& method) {
  // Eleven rows give ten rates, just enough to fill the window once. The larger of the two needs
  // applies, because Friedman smooths the mass as well.
  return method.uses_rate ? std::max(kRowsToSmooth, size_t{kRateWindow} + 1) : kRowsToSmooth;
}

RunAtLevels run_at_levels(const Run& run, size_t index, std::span<const double> levels,
                          bool with_rate) {
  const std::vector<double> alpha =
      numerics::conversion_from_mass(smoothed_mass(run, index, kSmoothing));
  const numerics::PiecewiseCubic conversion = interop::cubic_spline(run.T, alpha);
  const auto [lo, hi] = std::minmax_element(run.T.begin(), run.T.end());
  RunAtLevels at;
  {
    // The lock is released only within this block. It is held again before the rate spline is
    // built through interop below.
    const py::gil_scoped_release unlocked;  // the grid search needs no interpreter
    const numerics::Grid grid{*lo, *hi, kGridPoints};
    // One search object serves all levels of the run. It returns the nearest grid point, so the
    // temperature's resolution is the grid step: a range of 800 K gives about 0.008 K.
    const numerics::LevelSearch search(conversion, grid);
    for (double level : levels)
      at.T.push_back(grid.at(static_cast<int>(search.first_least(level))));
  }
  // Without a rate, at.rate stays empty, so callers must not index it for the other methods.
  if (with_rate) {
    const std::vector<double> rate = rate_per_hour(run, alpha);
    const numerics::PiecewiseCubic spline =
        interop::cubic_spline(std::span(run.T).first(rate.size()), rate);
    for (double T : at.T) at.rate.push_back(spline(T));
  }
  return at;
}

std::vector<double> even_levels(int count) {
  if (count < 0) {
    throw std::invalid_argument("the number of conversion levels must not be negative, got " +
                                std::to_string(count));
  }
  // No levels is a valid request and yields an empty result without building a grid.
  if (count == 0) return {};
  return numerics::Grid{0.05, 0.95, count}.values();
}

std::vector<double> times(std::span<const double> values, double factor) {
  std::vector<double> out(values.begin(), values.end());
  for (double& v : out) v *= factor;
  return out;
}

std::vector<double> per_thousand(std::span<const double> values) {
  std::vector<double> out(values.begin(), values.end());
  // Dividing by 1000 rounds once, while multiplying by 0.001 would also carry the rounding of that
  // constant.
  for (double& v : out) v /= 1000;
  return out;
}

std::string r_squared_text(const Method& method, double r_squared) {
  // A negative count of decimals selects the full float text instead of fixed decimals.
  return "R^2=" + (method.r_squared_decimals < 0
                       ? numerics::float_text(r_squared)
                       : fixed_decimals(r_squared, method.r_squared_decimals));
}

}  // namespace

std::vector<double> IsoconversionalResult::E_kJ() const {
  return per_thousand(E);
}

std::vector<double> IsoconversionalResult::E_err_kJ() const {
  return per_thousand(E_err);
}

std::vector<double> IsoconversionalResult::log10_A() const {
  // log10 A = ln A · log10 e, so ln A = 23.03 becomes about 10.00. Errors scale by the same
  // factor.
  return times(lnA, std::numbers::log10e);
}

std::vector<double> IsoconversionalResult::log10_A_err() const {
  return times(lnA_err, std::numbers::log10e);
}

KineticMeans IsoconversionalResult::means() const {
  KineticMeans means = kinetic_means(E, lnA);
  // The means are formed from natural logarithms, so only log_A needs conversion; E stays in
  // J/mol.
  means.log_A *= std::numbers::log10e;
  return means;
}

IsoconversionalResult isoconversional(Isoconversional which, std::span<const Run> runs,
                                      int level_count) {
  const Method& method = method_of(which);
  const std::vector<Run> ramps = ramps_to_fit(method.name, runs, rows_needed(method));
  IsoconversionalResult result;
  result.levels = even_levels(level_count);
  std::vector<RunAtLevels> at;
  for (size_t k = 0; k < ramps.size(); ++k)
    at.push_back(run_at_levels(ramps[k], k, result.levels, method.uses_rate));

  const size_t last = ramps.size() - 1;
  for (size_t j = 0; j < result.levels.size(); ++j) {
    std::vector<double> x, y;
    for (size_t i = 0; i < ramps.size(); ++i) {
      const double T = at[i].T[j];
      x.push_back(1 / T);
      // The condition also guards the access, since rate is empty for methods that do not use it.
      y.push_back(method.y(ramps[i].beta, T, method.uses_rate ? at[i].rate[j] : 0.0));
    }
    const interop::LinearFit line = fit_across_runs(method.name, x, y);
    const LevelKinetics level = method.kinetics(line, result.levels[j]);
    result.E.push_back(level.E);
    result.E_err.push_back(level.E_err);
    result.lnA.push_back(level.lnA);
    result.lnA_err.push_back(level.lnA_err);
    result.r_squared.push_back(line.r_squared());
    // The line ends at the first and last file's points in file order, which need not be the
    // smallest and largest x.
    result.line_x.push_back({x[0], x[last]});
    result.line_y.push_back(
        {line.slope * x[0] + line.intercept, line.slope * x[last] + line.intercept});
    // x and y are moved away last, because the fit and the line ends above still read them.
    result.x.push_back(std::move(x));
    result.y.push_back(std::move(y));
  }
  return result;
}

void save_isoconversional_figure(Isoconversional which, const IsoconversionalResult& result) {
  const Method& method = method_of(which);
  const interop::Figure figure;
  const size_t levels = result.levels.size();
  for (size_t j = 0; j < levels; ++j) {
    figure.plot(result.x[j], result.y[j], "xk");
    figure.plot(result.line_x[j], result.line_y[j], "k");
    figure.text(result.x[j].back(), result.y[j].back(),
                r_squared_text(method, result.r_squared[j]));
  }
  if (levels > 0) {
    // The smallest level's label stands at the first file's point of the second level (of the
    // only level when there is one), the largest level's at that of the last level.
    const size_t second = std::min<size_t>(1, levels - 1);
    const auto label = [&](size_t at, double level) {
      // Only the height changes for KAS; the horizontal position still follows the level being
      // labelled.
      const size_t height_level = method.labels_at_first_level ? 0 : at;
      figure.text(result.x[at][0], result.y[height_level][0],
                  "alpha=" + numerics::float_text(level));
    };
    label(second, result.levels.front());
    label(levels - 1, result.levels.back());
  }
  figure.xlabel("1000/T");
  figure.ylabel(method.y_label);
  if (method.scientific_x) figure.scientific_x_ticks();
  figure.save(interop::tool::image_file(method.figure), method.tight);
}

void save_isoconversional_error_bars(Isoconversional which, const IsoconversionalResult& result) {
  const Method& method = method_of(which);
  // Saves one image for E and one for the logarithm of A, for example "OFW_E.png" and
  // "OFW_log10_A.png". For Friedman the second is "Friedman_logA.png".
  save_error_bar_figure(result.levels, result.E_kJ(), result.E_err_kJ(), method.tag, "E",
                        "(kJ/mol)");
  save_error_bar_figure(result.levels, result.log10_A(), result.log10_A_err(), method.tag,
                        method.log_A_name, method.log_A_unit);
}

}  // namespace kinvera::kinetics
