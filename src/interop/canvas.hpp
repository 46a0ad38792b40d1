// Typed handle on a host paint box and its canvas: the drawing operations of the chart.
// Coordinates are whole pixels of the box, origin at the top-left corner, y growing downwards.
// Pen, brush and font keep what is set on them for the following calls.
#pragma once

#include <span>
#include <string>

#include "interop/host.hpp"
#include "numerics/chart_geometry.hpp"

namespace kinvera::interop {

using numerics::Pixel;

class Canvas {
 public:
  // `label` is how messages call it ("PaintBox1.Canvas").
  Canvas(py::object canvas, std::string label);

  // Properties a painter changes for one element. Colours and styles are handed back as read, so
  // that a painter can write them back unchanged; a colour is a host colour integer or a web text
  // such as "0x0000CD", a style a text such as "psDash".
  int pen_width() const;
  void set_pen_width(int width) const;
  py::object pen_color() const;
  void set_pen_color(py::handle colour) const;
  void set_pen_color(const char* web_colour) const { set_pen_color(py::str(web_colour)); }
  py::object pen_style() const;
  void set_pen_style(py::handle style) const;
  void set_pen_style(const char* style) const { set_pen_style(py::str(style)); }
  py::object brush_color() const;
  void set_brush_color(py::handle colour) const;
  int font_size() const;
  void set_font_size(int size) const;
  // Text turned in tenths of a degree: "900" reads upwards, "0" is normal.
  void set_font_orientation(const char* tenths) const;

  void fill_rect(int left, int top, int right, int bottom) const;  // with the current brush
  void move_to(int x, int y) const;
  void line_to(int x, int y) const;  // from the current position, which moves to (x, y)
  void text_out(int x, int y, const std::string& text) const;  // top-left corner at (x, y)
  int text_width(const std::string& text) const;
  int text_height(const std::string& text) const;

  // Joins the points in order with the current pen. A point on the same pixel as the one before
  // it adds nothing to the line and is not sent (a line on one pixel is sent as two points).
  void polyline(std::span<const Pixel> points) const;
  // A chain of cubic Bezier segments: a start point, then two control points and an end point
  // per segment. Every point is sent.
  void poly_bezier(std::span<const Pixel> points) const;

 private:
  std::string label_;
  py::object pen_, brush_, font_;
  py::object move_to_, line_to_, text_out_, text_width_, text_height_, fill_rect_, polyline_,
      poly_bezier_;
};

// A host paint box: its size, its canvas, and its picture as shown.
class PaintBox : public host::Control {
 public:
  using Control::Control;
  explicit PaintBox(const host::Control& control) : Control(control) {}
  Canvas canvas() const;
  // Writes the picture the box shows now to `path` as a PNG file.
  void save_png(py::handle path) const;
};

}  // namespace kinvera::interop
