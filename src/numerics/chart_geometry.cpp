/*
 * Converts box sizes, data ranges and tick numbers into pixel positions, and a pointer position
 * back into data values. The pixel formulas end in to_pixel, which truncates toward zero and
 * throws rather than let a coordinate wrap. kept_points sends each data pair through map_x and
 * map_y and drops it if either answers -1. read_out_caption runs that mapping backwards from the
 * axis records. For labels, tick_step comes first, and its rounded step is then passed to
 * y_tick_value or x_tick_value.
 */
#include "numerics/chart_geometry.hpp"

#include <climits>
#include <cmath>
#include <stdexcept>

#include "numerics/whole.hpp"

namespace kinvera::numerics {
namespace {

// (span × (v − low)) / (high − low), the product first, as the curve mapping takes it.
double scaled_offset(double span, double v, double low, double high) {
  const double numerator = span * (v - low);
  // Tested by hand because floating-point division by zero gives an infinity or a NaN instead of
  // an exception.
  if (high - low == 0) throw ZeroDivision("float division by zero");
  return numerator / (high - low);
}

// span × ((v − low)/(high − low)), the ratio first, as the auxiliary lines take it.
double scaled_ratio(double span, double v, double low, double high) {
  if (high - low == 0) throw ZeroDivision("float division by zero");
  return span * ((v - low) / (high - low));
}

// Both comparisons are false for a NaN, so it counts as outside without a test of its own.
bool inside(double v, double low, double high) {
  return low <= v && v <= high;
}

}  // namespace

int to_pixel(double value) {
  // Tested before the range, so that a NaN gets its own exception type and not the overflow error.
  if (std::isnan(value)) throw std::domain_error("cannot convert float NaN to integer");
  if (const std::optional<int> pixel = whole_part<int>(value)) return *pixel;
  throw std::overflow_error("pixel coordinate out of range: " + std::to_string(value));
}

int to_pixel(long long value) {
  if (value < INT_MIN || value > INT_MAX) {
    throw std::overflow_error("pixel coordinate out of range: " + std::to_string(value));
  }
  return static_cast<int>(value);
}

int chart_scale(long long font_size) {
  // A margin beyond a quarter of the pixel range leaves no room for the plot area beside it.
  constexpr long long kLargest = INT_MAX / 4;
  const long long scale = font_size * 5;
  // The bound applies to the margin, twice the scale: font size 53687091 gives 536870910 and
  // passes, 53687092 gives 536870920 and throws.
  if (scale * 2 > kLargest || scale * 2 < -kLargest) {
    throw std::overflow_error("the canvas font size " + std::to_string(font_size) +
                              " is too large for a chart margin");
  }
  return static_cast<int>(scale);
}

int ChartFrame::tick_x() const {
  // The 8.0 forces real division: margin 120 gives 106.67, so 106.
  return to_pixel(8.0 * margin / 9);
}
int ChartFrame::tick_bottom() const {
  return to_pixel(height - 8.0 * margin / 9);
}
int ChartFrame::y_label_left() const {
  return to_pixel(margin / 2.0) + 10;
}
int ChartFrame::y_title_top(int title_height) const {
  const double middle = (static_cast<double>(height) - margin + title_height) / 2.0;
  // The middle is truncated before the 40 is added, and the sum is taken in 64 bits so that it
  // cannot wrap before the range check.
  return to_pixel(static_cast<long long>(to_pixel(middle)) + 40);
}
int ChartFrame::x_title_left(int title_width) const {
  return to_pixel((width + margin) / 2.0 - title_width / 2.0);
}
int ChartFrame::x_title_top() const {
  return to_pixel(height - margin / 2.0);
}

int ChartFrame::axis_y() const {
  return to_pixel(static_cast<long long>(height) - margin);
}

int ChartFrame::y_tick(long i, long n) const {
  const long long axis = axis_y();
  // The offset is truncated before the subtraction: with the axis at 480, tick 1 of 7 is 480 - 68
  // = 412, while truncating 411.43 at the end would give 411. An n of 0 yields an infinity or a
  // NaN, which to_pixel refuses.
  return to_pixel(axis - to_pixel(static_cast<double>(axis) * static_cast<double>(i) / n));
}
int ChartFrame::x_tick(long i, long n) const {
  const double plot_width = static_cast<double>(width) - margin;
  return to_pixel(width -
                  static_cast<long long>(to_pixel(plot_width * static_cast<double>(i) / n)));
}

int ChartFrame::map_x(double x, double low, double high) const {
  // Tested before the division, so a range with equal ends still gives -1 for a value that is not
  // on it.
  if (!inside(x, low, high)) return -1;
  // With width 800 and margin 120, x = 25 on [0, 100] gives 120 + 680 × 25 / 100 = 290.
  return to_pixel(margin + scaled_offset(static_cast<long long>(width) - margin, x, low, high));
}
int ChartFrame::map_y(double y, double low, double high) const {
  if (!inside(y, low, high)) return -1;
  const long long span = static_cast<long long>(height) - margin;
  // Subtracting from the span turns the axis over, as pixels grow downwards: for height 600 and
  // margin 120, y = 25 on [0, 100] gives 480 - 120 = 360.
  return to_pixel(span - scaled_offset(span, y, low, high));
}

int ChartFrame::aux_line_x(double x, double low, double high) const {
  // There is no range test here: a value outside [low, high] gives a pixel beyond the plot area,
  // not -1.
  return to_pixel(margin + scaled_ratio(plot_width(), x, low, high));
}
int ChartFrame::aux_line_y(double y, double low, double high) const {
  const long long span = plot_height();
  return to_pixel(span - scaled_ratio(span, y, low, high));
}

long long ChartFrame::plot_width() const {
  return static_cast<long long>(width) - margin;
}
long long ChartFrame::plot_height() const {
  return static_cast<long long>(height) - margin;
}

int secondary_tick(int axis_y, long i, long n) {
  // The 1 is added before truncation: axis 480, tick 1 of 4 gives 121 and so pixel 359, where
  // y_tick gives 360.
  const double above =
      static_cast<double>(axis_y) * static_cast<double>(i) / static_cast<double>(n) + 1;
  return to_pixel(static_cast<long long>(axis_y) - to_pixel(above));
}

int shrunk_font_size(int text_width, size_t text_length) {
  if (text_length == 0) throw ZeroDivision("division by zero");
  return to_pixel(static_cast<double>(text_width) / static_cast<double>(text_length) / 2);
}

Number tick_step(const AxisRange& range) {
  return round((range.high - range.low) / range.divisions, 2);
}

long tick_count(const AxisRange& range) {
  if (!range.divisions.is_int()) {
    throw std::invalid_argument("the number of divisions must be an integer, not " +
                                text(range.divisions));
  }
  // An Int holds a whole number of at most 2^53, which a long holds.
  return *whole_part<long>(range.divisions.value);
}

Number y_tick_value(const AxisRange& range, Number step, long i) {
  // Multiples of the rounded step can drift from the exact division: 0 to 100 in 7 divisions has
  // step 14.29, so tick 3 reads 42.87 and not 42.86.
  return round(step * Number::integer(static_cast<double>(i)) + range.low, 2);
}
Number x_tick_value(const AxisRange& range, Number step, long i) {
  return round(range.high - step * Number::integer(static_cast<double>(i)), 2);
}

std::string secondary_tick_label(Number value_times_factor) {
  return text(round(tick_rounding(value_times_factor), 2));
}
std::string secondary_top_label(Number top_times_factor) {
  return text(round(top_times_factor, 2));
}

std::vector<Pixel> kept_points(const ChartFrame& frame, std::span<const double> xs,
                               std::span<const double> ys, double x_low, double x_high,
                               double y_low, double y_high) {
  const size_t n = std::min(xs.size(), ys.size());
  std::vector<Pixel> kept;
  kept.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const int px = frame.map_x(xs[i], x_low, x_high);
    const int py = frame.map_y(ys[i], y_low, y_high);
    // In a box at least as large as its margin, a value inside its range maps to 0 or more, so -1
    // can only mean outside.
    if (px != -1 && py != -1) kept.push_back({px, py});
  }
  return kept;
}

std::vector<Pixel> without_repeats(std::span<const Pixel> points) {
  std::vector<Pixel> merged;
  merged.reserve(points.size());
  for (const Pixel& p : points) {
    // Compares with the last kept point only, so a curve that returns to an earlier pixel keeps
    // it: A, A, B, A becomes A, B, A.
    if (merged.empty() || !(merged.back() == p)) merged.push_back(p);
  }
  return merged;
}

std::optional<std::string> read_out_caption(const ReadOutAxes& axes, int box_width, int box_height,
                                            int x, int y) {
  const Number margin = axes.scale * Number::integer(2);
  const Number plot_width = Number::integer(box_width) - margin;
  const Number plot_height = Number::integer(box_height) - margin;
  // Also keeps the two divisions below from a zero divisor; the negated form rejects a NaN too.
  if (!(plot_width.value > 0 && plot_height.value > 0)) return std::nullopt;

  const Number hx = Number::integer(x);
  // height above the bottom edge
  const Number hy = Number::integer(static_cast<double>(box_height) - static_cast<double>(y));
  const Number x_per_pixel = (axes.x_right - axes.x_left) / plot_width;
  const Number y_per_pixel = (axes.y_top - axes.y_bottom) / plot_height;
  if (!(hx.value > margin.value && hy.value > margin.value)) return std::nullopt;

  // Inverse of map_x: in a box 800 wide with scale 60, pointer x = 290 on an axis from 0 to 100
  // gives (290 - 120) × 100 / 680 = 25, before the label factor.
  const Number rx = round(((hx - margin) * x_per_pixel + axes.x_left) * axes.x_factor, 2);
  const Number ry = round(((hy - margin) * y_per_pixel + axes.y_bottom) * axes.y_factor, 2);
  return "x:" + text(rx) + "     y: " + text(ry) + "   ";
}

}  // namespace kinvera::numerics
