#include "chart/curves.hpp"

#include <algorithm>
#include <cmath>

#include "numerics/whole.hpp"

#include "window/chart_records.hpp"

namespace kinvera::chart {
namespace {

using interop::Canvas;
using numerics::Pixel;
using window::CurveStyle;

// The kept points of a curve: those inside the x range and the y range of its axis.
std::vector<Pixel> curve_pixels(const window::MainWindow& window, const numerics::ChartFrame& frame,
                                const window::CurvePoints& points) {
  const size_t n = std::min(points.xs.size(), points.ys.size());
  if (n == 0) return {};
  const window::AxisRecord x_axis = window::main_axis(window);
  const window::AxisRecord y_axis =
      points.secondary ? window::secondary_axis(window) : window::main_axis(window);
  const std::span<const double> xs(points.xs.data(), n), ys(points.ys.data(), n);
  return numerics::kept_points(frame, xs, ys, x_axis.x(0).value, x_axis.x(1).value,
                               y_axis.y(0).value, y_axis.y(1).value);
}

// A point moved by (dx, dy) pixels, worked out in 64 bits: a pen width or an error bar of any
// length gives a pixel or an overflow_error, never a wrapped sum.
Pixel moved(const Pixel& p, long long dx, long long dy) {
  return {numerics::to_pixel(p.x + dx), numerics::to_pixel(p.y + dy)};
}

void move_to(const Canvas& canvas, const Pixel& p) {
  canvas.move_to(p.x, p.y);
}
void line_to(const Canvas& canvas, const Pixel& p) {
  canvas.line_to(p.x, p.y);
}

// A diagonal cross at each point, its arms reaching pen width + 2 pixels out.
void draw_crosses(const Canvas& canvas, std::span<const Pixel> points, int pen_width) {
  const long long d = pen_width + 2LL;
  for (const Pixel& p : points) {
    move_to(canvas, moved(p, -d, -d));
    line_to(canvas, moved(p, d, d));
    move_to(canvas, moved(p, -d, d));
    line_to(canvas, moved(p, d, -d));
  }
}

// A diamond at each point, pen width + 4 pixels from centre to vertex, and links 3 pixels wide
// from the top vertex of each diamond to the bottom vertex of the next.
void draw_diamonds(const Canvas& canvas, std::span<const Pixel> points, int pen_width) {
  const long long d = pen_width + 4LL;
  for (const Pixel& p : points) {
    move_to(canvas, moved(p, -d, 0));
    line_to(canvas, moved(p, 0, d));
    line_to(canvas, moved(p, d, 0));
    line_to(canvas, moved(p, 0, -d));
    line_to(canvas, moved(p, -d, 0));
  }
  canvas.set_pen_width(3);
  for (size_t k = 1; k < points.size(); ++k) {
    move_to(canvas, moved(points[k - 1], 0, -d));
    line_to(canvas, moved(points[k], 0, d));
  }
}

// A line in medium blue, then at each point a crimson bar of E_err[k] pixels up and down with
// caps 8 pixels wide. A point without an entry in E_err ends the paint there. A bar longer than
// the picture is drawn as long as the picture, which looks the same: both ends lie beyond it.
void draw_error_bars(const window::MainWindow& window, const Canvas& canvas,
                     const numerics::ChartFrame& frame, std::span<const Pixel> points) {
  canvas.set_pen_color("0x0000CD");
  canvas.polyline(points);
  canvas.set_pen_color("0xDC143C");
  const std::vector<double> lengths = window::error_bar_lengths(window);
  const long long longest = static_cast<long long>(frame.width) + frame.height;
  for (size_t k = 0; k < points.size(); ++k) {
    if (k >= lengths.size()) throw py::index_error("list index out of range");
    if (std::isnan(lengths[k])) throw std::domain_error("cannot convert float NaN to integer");
    // to nearest, ties to even
    const long long h = numerics::clamped_whole_part(std::nearbyint(lengths[k]), -longest, longest);
    const Pixel& p = points[k];
    move_to(canvas, moved(p, -4, h));
    line_to(canvas, moved(p, 4, h));
    move_to(canvas, moved(p, -4, -h));
    line_to(canvas, moved(p, 4, -h));
    move_to(canvas, moved(p, 0, h));
    line_to(canvas, moved(p, 0, -h));
  }
}

void draw_dashed(const Canvas& canvas, std::span<const Pixel> points) {
  const py::object old_style = canvas.pen_style();
  canvas.set_pen_style("psDash");
  canvas.set_pen_width(1);
  canvas.polyline(points);
  canvas.set_pen_style(old_style);
}

void draw_curve(const window::MainWindow& window, const Canvas& canvas,
                const numerics::ChartFrame& frame, const window::ShownCurve& curve) {
  const std::vector<Pixel> points = curve_pixels(window, frame, curve.points());
  const int old_width = canvas.pen_width();
  const py::object old_colour = canvas.pen_color();
  canvas.set_pen_width(curve.width());
  canvas.set_pen_color(curve.color());
  const int width = canvas.pen_width();
  switch (curve.style()) {
    case CurveStyle::Line:
      canvas.polyline(points);
      break;
    case CurveStyle::Crosses:
      draw_crosses(canvas, points, width);
      break;
    case CurveStyle::Bezier:
      canvas.poly_bezier(points);
      break;
    case CurveStyle::Diamonds:
      draw_diamonds(canvas, points, width);
      break;
    case CurveStyle::Dashed:
      draw_dashed(canvas, points);
      break;
    case CurveStyle::ErrorBars:
      draw_error_bars(window, canvas, frame, points);
      break;
    case CurveStyle::None:
      break;
  }
  canvas.set_pen_width(old_width);
  canvas.set_pen_color(old_colour);
}

// Dotted lines across the plot area: horizontal at y values of the main y range, vertical at x
// values of the x range; values outside their range are skipped.
void draw_auxiliary_lines(const window::MainWindow& window, const Canvas& canvas,
                          const numerics::ChartFrame& frame) {
  const py::object old_style = canvas.pen_style();
  canvas.set_pen_style("psDot");
  for (const window::AuxiliaryLine& line : window::auxiliary_lines(window)) {
    if (line.values.empty()) continue;
    const window::AxisRecord axis = window::main_axis(window);
    const double low = line.horizontal ? axis.y(0).value : axis.x(0).value;
    const double high = line.horizontal ? axis.y(1).value : axis.x(1).value;
    for (double v : line.values) {
      if (!(low <= v && v <= high)) continue;
      if (line.horizontal) {
        const int y = frame.aux_line_y(v, low, high);
        canvas.move_to(frame.margin, y);
        canvas.line_to(frame.width, y);
      } else {
        const int x = frame.aux_line_x(v, low, high);
        canvas.move_to(x, frame.axis_y());
        canvas.line_to(x, 0);
      }
    }
  }
  canvas.set_pen_style(old_style);
}

}  // namespace

void paint_curves(const window::MainWindow& window, const Canvas& canvas,
                  const numerics::ChartFrame& frame) {
  const window::ShownCurves curves(window);
  for (size_t k = 0; k < curves.size(); ++k) draw_curve(window, canvas, frame, curves[k]);
  draw_auxiliary_lines(window, canvas, frame);
}

}  // namespace kinvera::chart
