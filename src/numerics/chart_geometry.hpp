// Geometry of the main chart and its secondary axis: where the axes, ticks, labels and titles go,
// how data values map to pixels, the tick values, and the mouse read-out's inverse mapping.
//
// All positions are pixels of the paint box, origin at the top-left corner, y growing downwards.
// Every formula is evaluated as the tool has always evaluated it: whole numbers where the pixel
// sizes are whole, real division, and truncation toward zero at the end, so each element lands
// on exactly the same pixel.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "numerics/number.hpp"

namespace kinvera::numerics {

struct Pixel {
  int x = 0;
  int y = 0;
  bool operator==(const Pixel&) const = default;
};

// int() of a pixel coordinate: toward zero. Throws std::overflow_error for an infinity or a
// value beyond the pixel range, std::domain_error for a NaN.
int to_pixel(double value);
// The same for a whole number worked out in 64 bits (a pixel plus an offset, a margin).
int to_pixel(long long value);

// The chart's scale, the canvas font size × 5: the margin is twice it. Throws std::overflow_error
// for a font size whose margin is no pixel distance.
int chart_scale(long long font_size);

// The margins of a chart box: `margin` pixels left of the y axis and below the x axis, where the
// margin is twice the record's scale (the canvas font size × 5).
struct ChartFrame {
  int width = 0;   // of the paint box
  int height = 0;  // of the paint box
  int margin = 0;

  int axis_y() const;                       // height − margin: the x-axis line
  int tick_x() const;                       // int(8·margin/9): outer end of the y ticks
  int tick_bottom() const;                  // int(height − 8·margin/9): of the x ticks
  int y_label_left() const;                 // int(margin/2) + 10
  int y_title_top(int title_height) const;  // int((height − margin + th)/2) + 40
  int x_title_left(int title_width) const;  // int((width + margin)/2 − tw/2)
  int x_title_top() const;                  // int(height − margin/2)

  // Inner tick i of n: on the y axis counted from the bottom, on the x axis from the right end.
  int y_tick(long i, long n) const;  // axis_y − int(axis_y·i/n)
  int x_tick(long i, long n) const;  // width − int((width − margin)·i/n)

  // A data value on [low, high] (both ends included) to a pixel; -1 outside it or for a NaN.
  // low maps to the axis line, high to x = width or y = 0. Throws ZeroDivision when a value lies
  // on a range whose ends are equal.
  int map_x(double x, double low, double high) const;
  int map_y(double y, double low, double high) const;

  // A dotted auxiliary line at a value inside [low, high]: the ratio is taken first.
  int aux_line_x(double x, double low, double high) const;
  int aux_line_y(double y, double low, double high) const;

 private:
  long long plot_width() const;   // width − margin
  long long plot_height() const;  // height − margin
};

// Tick i of n on the secondary axis, counted from the bottom: one pixel above the main chart's
// tick rule for positive values.
int secondary_tick(int axis_y, long i, long n);

// Calls visit(i, pixel) for the ticks i of [first, n) that land on a pixel of their own: of ticks
// that share a pixel, only the first. `pixel_of(i)` is the tick's pixel, monotonic in i, so the
// ticks that follow on the same pixel are passed over by a search: an axis of any number of
// divisions paints no more ticks than it has pixels. Ticks on pixels of their own are all
// visited, in order.
template <typename PixelOf, typename Visit>
void for_each_tick_pixel(long first, long n, PixelOf pixel_of, Visit visit) {
  long i = first;
  while (i < n) {
    const int pixel = pixel_of(i);
    visit(i, pixel);
    // The first tick after i on another pixel: gallop, then halve.
    long same = i, step = 1;
    while (step < n - same && pixel_of(same + step) == pixel) {
      same += step;
      step *= 2;
    }
    long other = step < n - same ? same + step : n;
    while (other - same > 1) {
      const long middle = same + (other - same) / 2;
      (pixel_of(middle) == pixel ? same : other) = middle;
    }
    i = other;
  }
}

// The font size that a too-wide y label is drawn at: half its mean character width.
int shrunk_font_size(int text_width, size_t text_length);

// A range as the axis records hold it: [value at the axis line, value at the far end, divisions].
struct AxisRange {
  Number low;
  Number high;
  Number divisions;
};

// (high − low)/divisions rounded to 2 decimals: labels follow this rounded step.
Number tick_step(const AxisRange& range);
// The division count as a loop bound; throws std::invalid_argument unless it is an int.
long tick_count(const AxisRange& range);
// Inner tick values, both rounded to 2 decimals: upwards from low, leftwards from high.
Number y_tick_value(const AxisRange& range, Number step, long i);
Number x_tick_value(const AxisRange& range, Number step, long i);
// The secondary axis's inner label, rounded twice, and its top label: at most 2 decimals.
std::string secondary_tick_label(Number value_times_factor);
std::string secondary_top_label(Number top_times_factor);

// The pixels of the data points that lie inside both ranges, in data order; xs and ys pair up to
// the shorter of the two. A dropped point leaves no gap.
std::vector<Pixel> kept_points(const ChartFrame& frame, std::span<const double> xs,
                               std::span<const double> ys, double x_low, double x_high,
                               double y_low, double y_high);

// The points without those that repeat their predecessor's pixel: the same polyline.
std::vector<Pixel> without_repeats(std::span<const Pixel> points);

// What the mouse read-out maps back to: the primary axes as the records hold them.
struct ReadOutAxes {
  Number scale;  // half the margin, as the last paint left it
  Number x_left, x_right;
  Number y_bottom, y_top;
  Number x_factor, y_factor;
};

// The read-out caption for the pointer at (x, y) of a box of the given size: the data values
// under it times the label factors, rounded to 2 decimals. Nothing outside the plot area (on
// the margin included), and nothing when the plot area has no width or no height.
std::optional<std::string> read_out_caption(const ReadOutAxes& axes, int box_width, int box_height,
                                            int x, int y);

}  // namespace kinvera::numerics
