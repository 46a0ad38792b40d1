// The secondary y axis, on its own box right of the main chart: the axis line on the box's left
// edge, ticks and labels to its right, the title turned upwards. Its labels show at most two
// decimals, and each tick sits one pixel above the main chart's rule for the same value; of ticks
// on one pixel only the first is drawn.
#include "chart/painters.hpp"
#include "interop/canvas.hpp"
#include "window/chart_records.hpp"

namespace kinvera::chart {

void paint_secondary_axis(const window::MainWindow& window) {
  const interop::PaintBox box(window.control("PaintBox4"));
  const interop::Canvas canvas = box.canvas();
  const window::AxisRecord axis = window::secondary_axis(window);
  const int width = box.width(), height = box.height();
  const int scale = numerics::chart_scale(canvas.font_size());
  axis.set_scale(scale);
  const numerics::ChartFrame frame{width, height, scale * 2};
  const int axis_y = frame.axis_y();
  canvas.fill_rect(0, 0, width, height);

  canvas.set_pen_width(3);  // also for the ticks, and left so
  canvas.move_to(0, 0);
  canvas.line_to(0, axis_y);

  const numerics::AxisRange range = axis.y_range();
  const numerics::Number step = numerics::tick_step(range);
  const long n = numerics::tick_count(range);
  numerics::for_each_tick_pixel(
      0, n, [&](long i) { return numerics::secondary_tick(axis_y, i, n); },
      [&](long i, int y) {
        canvas.move_to(0, y);
        canvas.line_to(10, y);
        const std::string label = numerics::secondary_tick_label(
            numerics::y_tick_value(range, step, i) * axis.y_factor());
        canvas.text_out(15, numerics::to_pixel(y - canvas.text_height(label) / 2.0), label);
      });

  canvas.move_to(0, 0);
  canvas.line_to(10, 0);
  canvas.text_out(15, 0, numerics::secondary_top_label(range.high * axis.y_factor()));

  const std::string title = axis.y_title();
  canvas.set_font_orientation("900");
  const int title_height = canvas.text_height(title);
  canvas.text_out(70, frame.y_title_top(title_height), title);
  canvas.set_font_orientation("0");
}

}  // namespace kinvera::chart
