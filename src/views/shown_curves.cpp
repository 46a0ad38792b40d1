/*
 * Changes the curves on show in place, either smoothing them or replacing them by their
 * derivative. Smoothing starts from the unsmoothed copies in CvCurve2, so pressing a second button
 * does not smooth a smoothed curve. The derivative is taken of the curves as they stand, smoothed
 * or not, and then changes current_method to "Derivation", under which both functions return at
 * once.
 */
#include "views/shown_curves.hpp"

#include <stdexcept>
#include <vector>

#include "data/smoothing.hpp"
#include "numerics/whole.hpp"
#include "views/curve_ops.hpp"
#include "views/frame.hpp"
#include "views/ranges.hpp"
#include "window/chart_records.hpp"

namespace kinvera::views {
namespace {

using window::AxisRange;

constexpr double kDerivativeScale = 1000;
constexpr int kMainAxis = 0;

// Compares the identity of the records, not their data: set_data changes a record in place, so a
// smoothed curve still counts as the same one, while a newly made record does not.
bool same_records(const std::vector<CurveRecord>& a, const std::vector<CurveRecord>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!a[i].object().is(b[i].object())) return false;
  }
  return true;
}

// The unsmoothed copy of the curves on show, one per curve in their order. A curve that was on
// show when the copy was taken keeps its copy; any other is copied now.
std::vector<CurveRecord> unsmoothed_copy(const MainWindow& window,
                                         const std::vector<CurveRecord>& shown) {
  const std::vector<CurveRecord> copies = window::curves(window, "CvCurve2");
  const std::vector<CurveRecord> sources = window::smoothing_sources(window);
  if (!copies.empty() && same_records(shown, sources)) return copies;

  std::vector<CurveRecord> fresh;
  for (const CurveRecord& curve : shown) {
    const CurveRecord* kept = nullptr;
    // With sources A and B and the curves A and C on show, A keeps its copy and C is copied now.
    // The bound on copies.size() covers an emptied CvCurve2 whose sources are still listed: then
    // every curve is copied anew.
    for (size_t j = 0; j < sources.size() && j < copies.size() && !kept; ++j) {
      if (sources[j].object().is(curve.object())) kept = &copies[j];
    }
    fresh.push_back(kept ? *kept : window::copy_curve(curve));
  }
  py::list list;
  for (const CurveRecord& copy : fresh) list.append(copy.object());
  // The copies and their sources are stored together, because entry j of one list belongs to entry
  // j of the other.
  window.set_attr("CvCurve2", list);
  window::set_smoothing_sources(window, shown);
  return fresh;
}

// The square of the whole number a button is captioned with, worked out in floating point: a
// caption of any length gives a number, never an overflow.
double smoothing_strength(const std::string& caption) {
  // "3" gives 9. "3a" is refused because only one of its two characters was used. A text without
  // digits, or a number too large for long long, makes std::stoll throw a kind of
  // std::logic_error, which ends in the same message.
  try {
    size_t used = 0;
    const double k = static_cast<double>(std::stoll(caption, &used));
    if (used == caption.size()) return k * k;
  } catch (const std::logic_error&) {
  }
  throw std::invalid_argument("a smoothing button is captioned \"" + caption +
                              "\", not with a whole number");
}

Points rising_curve(const CurveRecord& curve) {
  const std::vector<double> x = interop::to_vector(curve.xs(), curve.xs_name());
  const std::vector<double> y = interop::to_vector(curve.ys(), curve.ys_name());
  if (x.size() != y.size()) {
    throw std::invalid_argument(curve.name() + ": its curve has " + std::to_string(x.size()) +
                                " x values and " + std::to_string(y.size()) +
                                " y values, which must pair up");
  }
  return rising_points(x, y);
}

}  // namespace

void smooth_shown_curves(const MainWindow& window, const std::string& caption) {
  if (!is_data_view_code(window.current_method())) return;
  const double para = smoothing_strength(caption);
  const int option = window::smoothing_option(window);
  const std::vector<CurveRecord> shown = window::curves(window, "CvCurve1");
  const std::vector<CurveRecord> copies = unsmoothed_copy(window, shown);
  const double needed = data::fewest_values(option, para);
  for (size_t i = 0; i < copies.size(); ++i) {
    const Points p = rising_curve(copies[i]);
    if (static_cast<double>(p.x.size()) < needed) {
      throw std::invalid_argument(copies[i].name() + ": its curve has " +
                                  std::to_string(p.x.size()) + " points; smoothing \"" + caption +
                                  "\" needs at least " + numerics::number_text(needed));
    }
    // The spline is worked out from the copy and written to the curve on show at the same
    // position. The x values are written with it, so that both lists come from the same rising
    // points.
    const std::vector<double> smoothed =
        data::smooth_told(copies[i].name() + ": its curve", p.x, p.y, option, para);
    shown[i].set_data(interop::to_array(p.x), interop::to_array(smoothed), kMainAxis);
  }
}

void derive_shown_curves(const MainWindow& window) {
  const std::string code = window.current_method();
  if (!is_data_view_code(code)) return;
  const std::vector<CurveRecord> shown = window::curves(window, "CvCurve1");
  if (shown.empty()) return;  // nothing on show, nothing to derive

  std::vector<std::vector<double>> xs, ds;
  std::vector<std::string> names;
  for (const CurveRecord& curve : shown) {
    Points d = difference_quotients(rising_curve(curve));
    xs.push_back(std::move(d.x));
    ds.push_back(std::move(d.y));
    names.push_back(curve.name());
  }
  // The ends first: a derivative beyond what the chart holds is refused by its curve's name, and
  // every value inside them is a whole number that the chart holds.
  const Span x = extremes(xs), d = extremes(ds);
  // The margin is added before scaling: a derivative from -0.5 to 1.5 is padded to -2.5 and 3.5,
  // and the stored y axis runs from -2500 to 3500.
  const AxisBounds b{padded(x), padded(d)};
  const NamedCurves at_x{xs, names}, at_d{ds, names};
  const std::string x_title = window::main_axis(window).x_title();
  const AxisRange x_range = chart_range(b.x, x, at_x, x_title);
  // The ends are scaled but the extremes are not, since chart_range looks the extreme up in the
  // unscaled values of `ds` to name a curve.
  const AxisRange y_range =
      chart_range({b.y.low * kDerivativeScale, b.y.high * kDerivativeScale}, d, at_d, "derivative");
  std::vector<py::list> scaled;
  for (const std::vector<double>& values : ds) {
    py::list whole_values;
    for (double v : values) whole_values.append(scaled_whole(v, kDerivativeScale));
    scaled.push_back(whole_values);
  }
  const window::MainAxes axes(window);
  axes.set_x_range(x_range);
  axes.set_y_range(y_range);
  // Undoes the scale in the labels: a stored 1500 reads 1.5.
  axes.set_y_factor(1 / kDerivativeScale);
  for (size_t i = 0; i < shown.size(); ++i) {
    shown[i].set_data(interop::to_array(xs[i]), scaled[i], kMainAxis);
  }
  // The source is what a redraw draws before deriving again. `code` was read at the start, so it
  // still names the data view here.
  window::set_derivative_source(window, code);
  window.set_current_method("Derivation");
}

}  // namespace kinvera::views
