/*
 * Draws the results of the kinetic analyses: points per file, fitted lines, axis ranges and the
 * four grid rows. Each draw function first sets the method code and caption, then gives
 * run_method_view a body that imports the checked files, runs the analysis and shows its result.
 * The ASTM results are first turned into a common AstmView, which show_astm_view puts on the
 * window; the isoconversional methods share show_isoconversional and differ by their row in
 * kIsoViews. The numerical fit fills only the grid.
 */
#include "views/method_views.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "kinetics/astm/e1641.hpp"
#include "kinetics/astm/e2890.hpp"
#include "kinetics/astm/e698.hpp"
#include "kinetics/isoconversional/frame.hpp"
#include "kinetics/isoconversional/numerical_fit.hpp"
#include "kinetics/means.hpp"
#include "numerics/text.hpp"
#include "views/checked_import.hpp"
#include "views/curve_ops.hpp"
#include "views/frame.hpp"
#include "views/ranges.hpp"

namespace kinvera::views {
namespace {

using window::AxisRange;
using window::MainAxes;
using Rows = std::array<std::string, 4>;
using Pair = std::array<double, 2>;

constexpr double kScale = 100000;  // 1/T and y are stored × 100000
constexpr double kXFactor = 0.01;  // x labels read 1000/T
constexpr double kYFactor = 0.00001;
constexpr int kLineCurve = 0;
constexpr int kPointCurve = 3;
constexpr int kMainAxis = 0;
constexpr size_t kFitLineColour = 5;    // curve_color_list[5]: the fitted line
constexpr size_t kWidthLineColour = 7;  // curve_color_list[7]: the E2890 half-width line
constexpr size_t kShownSquares = 4;     // R² of the four lowest levels in the grid
const char* const kRangeLine = "range line";

double round5(double value) {
  return numerics::round_to(value, 5);
}

// Takes J/mol and divides by 1000: 152349 gives "152.35 kJ/mol". An energy that is already in kJ
// must not pass through here.
std::string kj_per_mol(double joules) {
  return two_decimals(joules / 1000) + " kJ/mol";
}

py::list whole_scaled(std::span<const double> values) {
  py::list list;
  for (double v : values) list.append(scaled_whole(v, kScale));
  return list;
}

// Keeps the fractions of the products, where whole_scaled puts each value through scaled_whole.
// The isoconversional views use this one, the ASTM views the other.
py::list scaled(std::span<const double> values) {
  py::list list;
  for (double v : values) list.append(v * kScale);
  return list;
}

// What an ASTM view shows: per file its points, the fitted lines, the axes and the grid rows.
struct AstmLine {
  Pair x, y;
  size_t colour;  // entry of curve_color_list
};
// point_x[i] and point_y[i] belong to file i of the import, and both hold equally many values. The
// ranges are in stored units, that is, already multiplied by kScale.
struct AstmView {
  std::vector<std::vector<double>> point_x, point_y;  // per file
  std::vector<AstmLine> lines;
  AxisRange x_range, y_range;
  const char* y_title;
  Rows rows;
};

// The y axis of E698 and E1641 starts at 0 and ends one unit above the higher line end. A heating
// rate below 1 K/min has a negative log10 β: then the axis starts one unit below the lowest point.
AxisRange log_beta_range(const Pair& line_y, std::span<const double> points_y) {
  // For line ends 0.30103 and 1.30103 the top is 130103 + 100000 = 230103, and the axis runs from
  // 0. With a lowest value of -0.30103 (0.5 K/min) it starts at -30103 - 100000 = -130103.
  const double top = std::max(round5(line_y[0]), round5(line_y[1])) * kScale + kScale;
  // The points count as well as the line ends, since a point may lie below the fitted line and
  // would otherwise fall under the axis.
  double lowest = std::min(line_y[0], line_y[1]);
  for (double y : points_y) lowest = std::min(lowest, y);
  if (lowest >= 0) return {0LL, top, 5};
  return {round5(lowest) * kScale - kScale, top, 5};
}

std::vector<std::vector<double>> one_point_each(std::span<const double> values) {
  std::vector<std::vector<double>> points;
  for (double v : values) points.push_back({v});
  return points;
}

// The line ends are rounded to five decimals before scaling, which brings them to whole stored
// units: 0.002123 becomes 0.00212 and then 212. The lower end is moved 2 units further left, to
// 210, which the x factor labels 2.10. The min and max allow the line to come in either direction.
AstmView e698_view(const kinetics::E698Result& r) {
  const double xa = round5(r.line_x[0]), xb = round5(r.line_x[1]);
  return {one_point_each(r.inverse_peak_temperature),
          one_point_each(r.log10_beta),
          {{r.line_x, r.line_y, kFitLineColour}},
          {std::min(xa, xb) * kScale - 2, std::max(xa, xb) * kScale, 5},
          log_beta_range(r.line_y, r.log10_beta),
          "log_10/beta",
          {"E    " + kj_per_mol(r.E), "R²    " + two_decimals(r.r_squared), "", ""}};
}

// Unlike in e698_view, the x ends are scaled without rounding: 0.002123 gives 212.3, and the lower
// end becomes 210.3. The constant in the second row comes from the outer result `r`, the rest from
// its fit.
AstmView e1641_view(const kinetics::E1641Result& r) {
  const kinetics::E1641FitResult& fit = r.fit;
  return {one_point_each(fit.inverse_T),
          one_point_each(fit.log10_beta),
          {{fit.line_x, fit.line_y, kFitLineColour}},
          {std::min(fit.line_x[0], fit.line_x[1]) * kScale - 2,
           std::max(fit.line_x[0], fit.line_x[1]) * kScale, 5},
          log_beta_range(fit.line_y, fit.log10_beta),
          "log_10/beta",
          {"E      " + kj_per_mol(fit.E), "A      " + two_decimals(r.log10_A),
           "R²     " + two_decimals(fit.r_squared), ""}};
}

// Each file gives one curve of two points at the same x: its Kissinger value first, then the
// logarithm of its half-width. Both therefore share the colour and name of the file.
AstmView e2890_view(const kinetics::E2890Result& r) {
  AstmView view;
  for (size_t i = 0; i < r.inverse_peak_temperature.size(); ++i) {
    const double x = r.inverse_peak_temperature[i];
    view.point_x.push_back({x, x});
    view.point_y.push_back({r.kissinger_y[i], r.log_half_width[i]});
  }
  view.lines = {{r.width_line_x, r.width_line_y, kWidthLineColour},
                {r.kissinger_line_x, r.kissinger_line_y, kFitLineColour}};
  // The ends are read by position, without a min or max: x from the half-width line, the bottom of
  // y from the first end of the Kissinger line and the top from the second end of the half-width
  // line. The order in which the analysis gives its line ends thus matters here. The y margins are
  // 3 units of the quantity itself.
  view.x_range = {r.width_line_x[0] * kScale - 2, r.width_line_x[1] * kScale, 5};
  view.y_range = {r.kissinger_line_y[0] * kScale - 3 * kScale,
                  r.width_line_y[1] * kScale + 3 * kScale, 5};
  view.y_title = "ln(beta/T^2) & ln(t)(min)";
  view.rows = {"E     " + kj_per_mol(r.E), "A     " + two_decimals(r.log10_A),
               "R1²     " + kinetics::r_squared_text(r.kissinger_r_squared),
               "R2²     " + kinetics::r_squared_text(r.width_r_squared)};
  return view;
}

// Point set i takes the name and colour of file i, so an analysis must return its values in the
// order of the runs it was given, and no more of them than there are files.
void show_astm_view(const MainWindow& window, const ImportedFiles& files, const AstmView& view) {
  const MainAxes axes(window);
  axes.set_titles("1000/T", view.y_title);
  axes.set_x_range(view.x_range);
  axes.set_y_range(view.y_range);
  axes.set_factors(kXFactor, kYFactor);
  std::vector<CurveRecord> curves;
  for (size_t i = 0; i < view.point_x.size(); ++i) {
    curves.push_back(file_curve(whole_scaled(view.point_x[i]), whole_scaled(view.point_y[i]),
                                kMainAxis, kPointCurve, window::file_colour(window, i),
                                files.names[i]));
  }
  for (const AstmLine& line : view.lines) {
    curves.push_back(file_curve(whole_scaled(line.x), whole_scaled(line.y), kMainAxis, kLineCurve,
                                window::file_colour(window, line.colour), kRangeLine));
  }
  window::show_curves(window, curves, true);
  write_result_rows(window, view.rows);
}

struct AstmEntry {
  AstmMethod method;
  const char* code;  // current_method and Label6
};
// These codes become current_method, and redraw.cpp finds the view again by comparing that text
// with its own table. A code changed here must change there too.
constexpr std::array<AstmEntry, 3> kAstmViews{{
    {AstmMethod::E698, "ASTM E698"},
    {AstmMethod::E1641, "ASTM E1641"},
    {AstmMethod::E2890, "ASTM E2890"},
}};

AstmView astm_result(AstmMethod method, std::span<const numerics::Run> runs) {
  switch (method) {
    case AstmMethod::E698:
      return e698_view(kinetics::astm_e698(runs));
    case AstmMethod::E1641:
      return e1641_view(kinetics::astm_e1641(runs));
    case AstmMethod::E2890:
      return e2890_view(kinetics::astm_e2890(runs));
  }
  // Reached only by a value outside the three enumerators, as every case returns.
  throw std::logic_error("an ASTM view without a method");
}

struct IsoEntry {
  IsoMethod method;
  kinetics::Isoconversional analysis;
  const char* code;
  const char* caption;
  const char* y_title;
  // One unit reads 0.01 on the 1000/T labels, so a margin of 2 leaves 0.02 on each side.
  double x_margin;  // in scaled units
};
constexpr std::array<IsoEntry, 3> kIsoViews{{
    {IsoMethod::KAS, kinetics::Isoconversional::KAS, "KAS", "Kissinger-Akahira-Sunose",
     "ln(beta/T^2)", 1},
    {IsoMethod::OFW, kinetics::Isoconversional::OFW, "OFW", "Ozawa-Flynn-Wall", "ln(beta)", 1},
    {IsoMethod::Friedman, kinetics::Isoconversional::Friedman, "Friedman", "Friedman",
     "ln(dalpha/dt)", 2},
}};

// Entry stands only in the return type, so the caller has to name it. The reference points into
// the table, which must outlive it; the tables here are constants at namespace scope.
template <typename Entry, typename Method>
const Entry& entry_of(const auto& table, Method method) {
  for (const Entry& entry : table) {
    if (entry.method == method) return entry;
  }
  throw std::logic_error("a method view without a row");
}

Rows isoconversional_rows(const kinetics::IsoconversionalResult& r) {
  const kinetics::KineticMeans means = r.means();
  std::string squares = "R²    ";
  // Fewer than four levels must not be read past their end, hence the smaller of the two counts.
  // Values of 0.991 and 0.982 give "0.99,  0.98" between the label and the dots.
  const size_t shown = std::min(kShownSquares, r.r_squared.size());
  for (size_t j = 0; j < shown; ++j) {
    if (j > 0) squares += ",  ";
    squares += two_decimals(r.r_squared[j]);
  }
  return {"average(E)      " + kj_per_mol(means.E), "average(lnA)    " + two_decimals(means.log_A),
          squares + "...", kinetics::validity_text(means, "levels")};
}

// The result is grouped by level, with r.x[j] holding one value per file, while the chart wants
// one point curve per file and one line per level. The points are therefore regrouped here, and
// the lines are taken as they come.
void show_isoconversional(const MainWindow& window, const ImportedFiles& files,
                          const IsoEntry& entry, const kinetics::IsoconversionalResult& r) {
  const MainAxes axes(window);
  axes.set_titles("1000/T", entry.y_title);
  const Span x = extremes(r.x), y = extremes(r.y);
  // With x from 0.0020 to 0.0025 and a margin of 1, the axis runs from 199 to 251. The y margin is
  // added before scaling, so it is one unit of the quantity: -10.5 to -8.2 gives -1150000 to
  // -720000.
  axes.set_x_range({x.low * kScale - entry.x_margin, x.high * kScale + entry.x_margin, 5});
  axes.set_y_range({(y.low - 1) * kScale, (y.high + 1) * kScale, 5});
  axes.set_factors(kXFactor, kYFactor);

  std::vector<CurveRecord> curves;
  for (size_t i = 0; i < files.size(); ++i) {
    std::vector<double> px, py;
    for (size_t j = 0; j < r.x.size(); ++j) {
      // at() throws if a level holds fewer values than there are files, and run_method_view then
      // empties the chart and the grid.
      px.push_back(r.x[j].at(i));
      py.push_back(r.y[j].at(i));
    }
    curves.push_back(file_curve(scaled(px), scaled(py), kMainAxis, kPointCurve,
                                window::file_colour(window, i), files.names[i]));
  }
  for (size_t j = 0; j < r.line_x.size(); ++j) {
    curves.push_back(file_curve(scaled(r.line_x[j]), scaled(r.line_y[j]), kMainAxis, kLineCurve,
                                window::level_colour(window, j), kRangeLine));
  }
  window::show_curves(window, curves, true);
  write_result_rows(window, isoconversional_rows(r));
}

}  // namespace

void draw_astm_view(const MainWindow& window, AstmMethod method) {
  const AstmEntry& entry = entry_of<AstmEntry>(kAstmViews, method);
  if (method == AstmMethod::E1641) window.control("Button12").set_visible(false);
  // Set ahead of the body, the code and caption stay even when the body has no result, so a later
  // redraw still finds this view by its code.
  window.set_current_method(entry.code);
  window.chart_title().set_caption(entry.code);
  run_method_view(window, [&] {
    const auto files = import_checked(window);
    if (!files) return false;
    show_astm_view(window, *files, astm_result(method, files->runs));
    window::set_raw_overview_shown(window, false);
    return true;
  });
}

void draw_isoconversional_view(const MainWindow& window, IsoMethod method) {
  const IsoEntry& entry = entry_of<IsoEntry>(kIsoViews, method);
  window.set_current_method(entry.code);
  window.chart_title().set_caption(entry.caption);
  run_method_view(window, [&] {
    const auto files = import_checked(window);
    if (!files) return false;
    // The analysis finishes before show_isoconversional touches the axes, so an error in it leaves
    // their ranges and titles as they were.
    const auto result = kinetics::isoconversional(entry.analysis, files->runs, window.fdefault());
    show_isoconversional(window, *files, entry, result);
    window::set_raw_overview_shown(window, false);
    return true;
  });
}

// Has no curves to draw: the result is the means over the steps of the fit, written to the grid
// beside a cleared chart.
void draw_numerical_fit_view(const MainWindow& window) {
  window.control("Button11").set_visible(false);
  window.control("Button12").set_visible(false);
  window.set_current_method("Kinetic_NOPt");
  window.chart_title().set_caption("Kinetic NOpt");
  run_method_view(window, [&] {
    const auto files = import_checked(window);
    if (!files) return false;
    const kinetics::NOptResult r = kinetics::numerical_fit(files->runs);
    const kinetics::KineticMeans means = kinetics::kinetic_means(r.E_kJ, r.log10_A);
    window::clear_shown(window);
    window::set_raw_overview_shown(window, false);
    // E_kJ is already in kJ/mol, so it goes through two_decimals; kj_per_mol would divide it by
    // 1000 once more.
    write_result_rows(window, {"E      " + two_decimals(means.E) + " kJ/mol",
                               "A      " + two_decimals(means.log_A), "",
                               kinetics::validity_text(means, "steps")});
    return true;
  });
}

}  // namespace kinvera::views
