/*
 * Runs the drawing code of a view and settles what stays on the chart and in the result grid when
 * it yields nothing. run_method_view hands its body to run_view together with clear_result, so a
 * body that returns false or throws ends with no curves and four empty rows. chart_range passes
 * both of its ends to chart_end, which cuts an end to a whole number or throws under the name of
 * the curve responsible.
 */
#include "views/frame.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "numerics/chart_reach.hpp"
#include "numerics/text.hpp"
#include "views/ranges.hpp"

namespace kinvera::views {
namespace {

constexpr std::array<const char*, 9> kDataViewCodes{
    "TemperatureSignal",     "TimeSignal",     "LogSignal",
    "TemperatureConversion", "TimeConversion", "LogConversion",
    "TemperatureRate",       "TimeRate",       "LogRate"};

void clear_result(const MainWindow& window) {
  window::show_curves(window, {}, true);
  window::set_raw_overview_shown(window, false);
  write_result_rows(window, {"", "", "", ""});
}

// One end of chart_range.
long long chart_end(double end, double extreme, const NamedCurves& curves,
                    const std::string& quantity) {
  if (fits_the_chart(end)) return whole(end);
  // The search is for the raw extreme and not for `end`, because `end` may already be padded or
  // scaled and then occurs in no curve.
  const size_t k = holder_of(curves.values, extreme);
  const std::string curve = k < curves.names.size() ? curves.names[k] : "a curve";
  if (std::isnan(extreme)) {
    throw std::invalid_argument(curve + ": its " + quantity +
                                " holds a value that is not a number");
  }
  throw std::invalid_argument(curve + ": " + numerics::beyond_the_chart(quantity, extreme));
}

}  // namespace

std::string two_decimals(double value) {
  return numerics::float_text(numerics::round_to(value, 2));
}

void write_result_rows(const MainWindow& window, const std::array<std::string, 4>& rows) {
  const auto grid = window.grid();
  // Grid rows count from 1 and the array from 0, so rows[0] lands in row 1.
  for (int row = 1; row <= 4; ++row) grid.set_cell(0, row, rows[static_cast<size_t>(row - 1)]);
}

window::AxisRange chart_range(Span ends, Span extremes, const NamedCurves& curves,
                              const std::string& quantity) {
  return {chart_end(ends.low, extremes.low, curves, quantity),
          chart_end(ends.high, extremes.high, curves, quantity), 5};
}

CurveRecord file_curve(py::handle xs, py::handle ys, int axis, int type, py::handle colour,
                       const std::string& name) {
  CurveRecord curve = window::new_curve();
  curve.set_data(xs, ys, axis);
  curve.set_type(type);
  curve.set_color(colour);
  curve.set_name(name);
  return curve;
}

void show_no_curves(const MainWindow& window) {
  window::show_curves(window, {}, false);
  window::set_raw_overview_shown(window, false);
}

bool is_data_view_code(const std::string& code) {
  return std::find(kDataViewCodes.begin(), kDataViewCodes.end(), code) != kDataViewCodes.end();
}

void run_view(const MainWindow& window, const std::function<bool()>& body,
              const std::function<void()>& empty) {
  bool shown = false;
  try {
    shown = body();
  } catch (...) {
    // Emptying comes before the repaint, so that the repaint shows the emptied chart, and both
    // come before the rethrow, after which nothing here runs.
    empty();
    window.refresh_chart();
    throw;
  }
  if (!shown) empty();
}

void run_method_view(const MainWindow& window, const std::function<bool()>& body) {
  run_view(window, body, [&] { clear_result(window); });
}

}  // namespace kinvera::views
