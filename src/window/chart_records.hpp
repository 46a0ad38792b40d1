// What the chart painters read from the chart records of the main window: the axes of the main
// chart (CurveAxis_PB1) and of its secondary y axis (CurveAxis_PB1_2), the curves on show
// (CvCurve1), the error-bar half lengths (E_err) and the dotted auxiliary lines (AuxiLine_PB1).
// Every value is read when it is asked for, so a painter sees the records as they are and fails
// at the step that needs a missing or broken value.
#pragma once

#include <string>
#include <vector>

#include "interop/py.hpp"
#include "numerics/chart_geometry.hpp"
#include "numerics/number.hpp"
#include "window/main_window.hpp"
#include "window/record.hpp"

namespace kinvera::window {

// A record number as the chart computes with it: an int (bool included), a float or a float64.
// Throws std::invalid_argument naming `what` and the value for anything else, and for a whole
// number beyond 2^53: "CurveAxis_PB1.Xrange[1] must be an int or a float, not the text '5'".
numerics::Number number_of(py::handle value, const std::string& what);
// The interpreter's object for a number, of its own kind.
py::object object_of(numerics::Number number);

// A CvCurveAxis (main chart) or a CvCurveAxis2 (secondary axis, which has no x range).
class AxisRecord {
 public:
  explicit AxisRecord(Record record) : record_(std::move(record)) {}

  numerics::Number x(int index) const;  // Xrange[index]: 0 left end, 1 right end, 2 divisions
  numerics::Number y(int index) const;  // Yrange[index]: 0 on the x axis, 1 at the top
  numerics::AxisRange y_range() const { return {y(0), y(1), y(2)}; }
  numerics::Number x_factor() const;
  numerics::Number y_factor() const;
  std::string x_title() const;  // the text form of whatever the record holds
  std::string y_title() const;
  numerics::Number scale() const;
  void set_scale(int scale) const;

 private:
  numerics::Number range_item(const char* field, int index) const;
  Record record_;
};

AxisRecord main_axis(const MainWindow& window);       // CurveAxis_PB1
AxisRecord secondary_axis(const MainWindow& window);  // CurveAxis_PB1_2

// A curve's points: xs and ys as numbers, and whether y belongs to the secondary axis.
struct CurvePoints {
  interop::DoubleArray xs;
  interop::DoubleArray ys;
  bool secondary = false;
};

// Drawing styles of a curve record's `type`.
enum class CurveStyle {
  Line = 0,
  Crosses = 1,
  Bezier = 2,
  Diamonds = 3,
  Dashed = 4,
  ErrorBars = 5,
  None = -1
};

// A CvCurve on show, CvCurve1[k]: its fields as the painters take them, each refused by its name
// ("CvCurve1[0].width must be a whole number from 0 to 2147483647, not 2.5").
class ShownCurve {
 public:
  explicit ShownCurve(Record record) : record_(std::move(record)) {}

  // data = [xs, ys, axis]. Throws "point_kind can't get" when data has no third item; the
  // indexing error of a missing first or second item passes on.
  CurvePoints points() const;
  int width() const;         // 0 or more
  py::object color() const;  // a host colour: a whole number or a text (interop::to_colour)
  CurveStyle style() const;  // None for any value other than 0 to 5
  std::string name() const;  // a text

 private:
  Record record_;
};

// CvCurve1, in list order, each record read when it is asked for, so that a painter that stops
// early reads no more of them.
class ShownCurves {
 public:
  explicit ShownCurves(const MainWindow& window);
  size_t size() const { return size_; }
  ShownCurve operator[](size_t index) const;

 private:
  py::object list_;
  size_t size_;
};

// E_err: the half length in pixels of the error bar at each kept point of a type-5 curve.
std::vector<double> error_bar_lengths(const MainWindow& window);

// A CvAuxiLine: type 1 holds y values drawn as horizontal lines, any other type x values drawn
// as vertical lines.
struct AuxiliaryLine {
  bool horizontal = false;
  std::vector<double> values;
};
std::vector<AuxiliaryLine> auxiliary_lines(const MainWindow& window);  // AuxiLine_PB1

}  // namespace kinvera::window
