// The main chart's frame and axes. The y axis runs up the left margin with its labels left of
// it and its title turned upwards; the x axis runs along the bottom margin with its labels below
// it. The inner labels follow the step rounded to 2 decimals, so only the end labels show the
// range values themselves; x ticks count from the right end. Of inner ticks that fall on one
// pixel only the first is drawn, so that an axis of millions of divisions paints in no more
// steps than it has pixels.
#include <algorithm>

#include "chart/curves.hpp"
#include "chart/painters.hpp"
#include "interop/canvas.hpp"
#include "window/chart_records.hpp"

namespace kinvera::chart {
namespace {

using numerics::Number;
using numerics::tick_label;

// Characters of a UTF-8 text, as the interpreter counts them.
size_t character_count(const std::string& text) {
  size_t count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

class MainChart {
 public:
  explicit MainChart(const window::MainWindow& window)
      : window_(window),
        box_(window.control("PaintBox1")),
        canvas_(box_.canvas()),
        axis_(window::main_axis(window)) {}

  void paint() {
    const int scale = numerics::chart_scale(canvas_.font_size());
    axis_.set_scale(scale);
    frame_ = {box_.width(), box_.height(), scale * 2};
    canvas_.fill_rect(0, 0, frame_.width, frame_.height);
    paint_y_axis();
    paint_x_axis();
    paint_curves(window_, canvas_, frame_);
  }

 private:
  void paint_y_axis() {
    const int s = frame_.margin, tick = frame_.tick_x(), left = frame_.y_label_left();
    canvas_.set_pen_width(3);
    canvas_.move_to(s, 0);
    canvas_.line_to(s, frame_.axis_y());
    canvas_.line_to(tick, frame_.axis_y());  // the bottom tick

    label_size_ = canvas_.font_size();
    const Number factor = axis_.y_factor();
    const Number bottom = axis_.y(0);
    draw_y_label(frame_.axis_y(), tick_label(bottom * factor));

    const numerics::AxisRange range{bottom, axis_.y(1), axis_.y(2)};
    const Number step = numerics::tick_step(range);
    const long n = numerics::tick_count(range);
    numerics::for_each_tick_pixel(
        1, n, [&](long i) { return frame_.y_tick(i, n); },
        [&](long i, int y) {
          canvas_.move_to(s, y);
          canvas_.line_to(tick, y);
          draw_y_label(y, tick_label(numerics::y_tick_value(range, step, i) * factor));
        });

    // The top tick sits at y = 1, its label from y = 0; it may shrink but sets no smaller size.
    canvas_.move_to(s, 1);
    canvas_.line_to(tick, 1);
    const std::string top = tick_label(range.high * factor);
    const int width = canvas_.text_width(top);
    const int old_size = canvas_.font_size();
    if (width > tick - s / 2) canvas_.set_font_size(shrunk(width, top));
    canvas_.text_out(left, 0, top);
    canvas_.set_font_size(old_size);
    canvas_.set_pen_width(1);

    const std::string title = axis_.y_title();
    canvas_.set_font_orientation("900");
    const int height = canvas_.text_height(title);
    canvas_.text_out(30, frame_.y_title_top(height), title);
    canvas_.set_font_orientation("0");
  }

  // A y label left-aligned in the margin and centred on its tick at `y`. A label wider than the
  // room left of the ticks is drawn smaller, and the x labels take the smallest such size.
  void draw_y_label(int y, const std::string& text) {
    const int left = frame_.y_label_left();
    const int height = canvas_.text_height(text);
    const int old_size = canvas_.font_size();
    const int width = canvas_.text_width(text);
    if (width > frame_.tick_x() - left) {
      canvas_.set_font_size(shrunk(width, text));
      label_size_ = std::min(label_size_, canvas_.font_size());
    }
    canvas_.text_out(left, numerics::to_pixel(y - height / 2.0), text);
    canvas_.set_font_size(old_size);
  }

  void paint_x_axis() {
    const int s = frame_.margin, axis_y = frame_.axis_y(), bottom = frame_.tick_bottom();
    const int old_size = canvas_.font_size();
    canvas_.set_font_size(label_size_);
    canvas_.set_pen_width(3);
    canvas_.move_to(s, axis_y);
    canvas_.line_to(frame_.width, axis_y);
    canvas_.move_to(s, axis_y);
    canvas_.line_to(s, bottom);  // the left end tick

    const Number factor = axis_.x_factor();
    const Number left = axis_.x(0);
    draw_x_label(s, tick_label(left * factor));

    const numerics::AxisRange range{left, axis_.x(1), axis_.x(2)};
    const Number step = numerics::tick_step(range);
    const long n = numerics::tick_count(range);
    numerics::for_each_tick_pixel(
        1, n, [&](long i) { return frame_.x_tick(i, n); },
        [&](long i, int x) {
          canvas_.move_to(x, axis_y);
          canvas_.line_to(x, bottom);
          draw_x_label(x, tick_label(numerics::x_tick_value(range, step, i) * factor));
        });

    // The right end tick is on the last column, its label right-aligned to the edge.
    canvas_.move_to(frame_.width - 1, axis_y);
    canvas_.line_to(frame_.width - 1, bottom);
    const std::string right = tick_label(range.high * factor);
    canvas_.text_out(
        numerics::to_pixel(static_cast<long long>(frame_.width) - canvas_.text_width(right)),
        bottom, right);
    canvas_.set_pen_width(1);
    canvas_.set_font_size(old_size);

    const std::string title = axis_.x_title();
    const int width = canvas_.text_width(title);
    canvas_.text_out(frame_.x_title_left(width), frame_.x_title_top(), title);
  }

  // An x label centred under its tick at `x`, at the size the y labels left.
  void draw_x_label(int x, const std::string& text) {
    const int width = canvas_.text_width(text);
    canvas_.text_out(numerics::to_pixel(x - width / 2.0), frame_.tick_bottom(), text);
  }

  static int shrunk(int width, const std::string& text) {
    return numerics::shrunk_font_size(width, character_count(text));
  }

  window::MainWindow window_;
  interop::PaintBox box_;
  interop::Canvas canvas_;
  window::AxisRecord axis_;
  numerics::ChartFrame frame_;
  int label_size_ = 0;  // the smallest size a y label was drawn at
};

}  // namespace

void paint_main_chart(const window::MainWindow& window) {
  try {
    MainChart(window).paint();
  } catch (py::error_already_set& e) {
    if (!e.matches(PyExc_Exception)) throw;  // an exit request goes to the host
    py::print(py::str(e.value()));
  } catch (const std::exception& e) {
    py::print(e.what());
  }
}

}  // namespace kinvera::chart
