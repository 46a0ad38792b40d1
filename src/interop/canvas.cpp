/*
 * Draws on a host canvas by calling its Python methods, which are looked up once when a Canvas is
 * made and then reused. Pen, brush and font settings live in the host's objects, so a change
 * outlasts the Canvas that made it, and a painter that wants the old value back must read it
 * first. Curves are turned into one list of host Points and sent in a single call.
 */
#include "interop/canvas.hpp"

#include <vector>

namespace kinvera::interop {
namespace {

// A list of host Points, built here so that a curve of many points costs one call to the host.
py::list point_list(std::span<const Pixel> points) {
  // The reference is released and never dropped, so no Python object is destroyed by static
  // destruction after the interpreter has shut down.
  static py::handle point_class = py::object(host::module().attr("Point")).release();
  py::list list(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    py::object point = point_class(points[i].x, points[i].y);
    // PyList_SET_ITEM takes over the reference, hence the release. The list starts with empty
    // slots, so each must be filled before the list is handed to other Python code.
    PyList_SET_ITEM(list.ptr(), static_cast<py::ssize_t>(i), point.release().ptr());
  }
  return list;
}

}  // namespace

// A missing attribute raises here, when the Canvas is made, rather than at the first drawing call
// that needs it.
Canvas::Canvas(py::object canvas, std::string label)
    : label_(std::move(label)),
      pen_(canvas.attr("Pen")),
      brush_(canvas.attr("Brush")),
      font_(canvas.attr("Font")),
      move_to_(canvas.attr("MoveTo")),
      line_to_(canvas.attr("LineTo")),
      text_out_(canvas.attr("TextOut")),
      text_width_(canvas.attr("TextWidth")),
      text_height_(canvas.attr("TextHeight")),
      fill_rect_(canvas.attr("FillRect")),
      polyline_(canvas.attr("Polyline")),
      poly_bezier_(canvas.attr("PolyBezier")) {}

int Canvas::pen_width() const {
  return to_whole_int(pen_.attr("Width"), label_ + ".Pen.Width");
}
void Canvas::set_pen_width(int width) const {
  py::setattr(pen_, "Width", py::int_(width));
}
py::object Canvas::pen_color() const {
  return pen_.attr("Color");
}
void Canvas::set_pen_color(py::handle colour) const {
  py::setattr(pen_, "Color", colour);
}
py::object Canvas::pen_style() const {
  return pen_.attr("Style");
}
void Canvas::set_pen_style(py::handle style) const {
  py::setattr(pen_, "Style", style);
}
py::object Canvas::brush_color() const {
  return brush_.attr("Color");
}
void Canvas::set_brush_color(py::handle colour) const {
  py::setattr(brush_, "Color", colour);
}
int Canvas::font_size() const {
  return to_whole_int(font_.attr("Size"), label_ + ".Font.Size");
}
void Canvas::set_font_size(int size) const {
  py::setattr(font_, "Size", py::int_(size));
}
void Canvas::set_font_orientation(const char* tenths) const {
  py::setattr(font_, "Orientation", py::str(tenths));
}

void Canvas::fill_rect(int left, int top, int right, int bottom) const {
  static py::handle rect_class = py::object(host::module().attr("Rect")).release();
  fill_rect_(rect_class(left, top, right, bottom));
}
void Canvas::move_to(int x, int y) const {
  move_to_(x, y);
}
void Canvas::line_to(int x, int y) const {
  line_to_(x, y);
}
void Canvas::text_out(int x, int y, const std::string& text) const {
  text_out_(x, y, text);
}
int Canvas::text_width(const std::string& text) const {
  return to_whole_int(text_width_(text), label_ + ".TextWidth()");
}
int Canvas::text_height(const std::string& text) const {
  return to_whole_int(text_height_(text), label_ + ".TextHeight()");
}

void Canvas::polyline(std::span<const Pixel> points) const {
  std::vector<Pixel> merged = numerics::without_repeats(points);
  // Three points all on pixel (5, 5) merge into one, which is doubled so that the line still has a
  // start and an end. A single point passed in stays single, and an empty span stays empty.
  if (merged.size() == 1 && points.size() > 1) merged.push_back(merged.front());  // a dot stays
  polyline_(point_list(merged));
}
void Canvas::poly_bezier(std::span<const Pixel> points) const {
  // Points are read by position, so a repeated one must stay: seven points make two segments, and
  // dropping one would turn an end point into a control point.
  poly_bezier_(point_list(points));
}

Canvas PaintBox::canvas() const {
  // Each call looks up the canvas and its methods anew, so one Canvas is best kept for a whole
  // drawing.
  return Canvas(get("Canvas"), label_ + ".Canvas");
}
void PaintBox::save_png(py::handle path) const {
  object_.attr("SaveFilePNG")(path);
}

}  // namespace kinvera::interop
