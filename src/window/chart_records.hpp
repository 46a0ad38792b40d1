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

namespace kinvera::window {

// A record number as the chart computes with it: an int (bool included), a float or a float64.
// Throws std::invalid_argument naming `what` and the value for anything else, and for a whole
// number beyond 2^53.
numerics::Number number_of(py::handle value, const std::string& what);
// The interpreter's object for a number, of its own kind.
py::object object_of(numerics::Number number);

// A CvCurveAxis (main chart) or a CvCurveAxis2 (secondary axis, which has no x range).
class AxisRecord {
 public:
  explicit AxisRecord(py::object record) : record_(std::move(record)) {}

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
  py::object record_;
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

// A CvCurve on show.
class ShownCurve {
 public:
  explicit ShownCurve(py::object record) : record_(std::move(record)) {}

  // data = [xs, ys, axis]. Throws "point_kind can't get" when data has no third item; the
  // indexing error of a missing first or second item passes on.
  CurvePoints points() const;
  int width() const;
  py::object color() const;  // a host colour value, handed to the pen as it is
  CurveStyle style() const;  // None for any value other than 0 to 5
  // Throws a TypeError when the name is not a text.
  std::string name() const;

 private:
  py::object record_;
};

// CvCurve1, in list order.
std::vector<ShownCurve> shown_curves(const MainWindow& window);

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
