// What the views write into the chart records of the main window: the axes of the main chart
// (CurveAxis_PB1) and of its secondary y axis (CurveAxis_PB1_2), new curve records, and the two
// curve lists, CvSGCurve (the whole set of the view drawn last) and CvCurve1 (the curves on show).
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "window/main_window.hpp"
#include "window/record.hpp"

namespace kinvera::window {

// A number as a record keeps it: a whole number (a range cut to integers, factor 1) or a float.
using Scalar = std::variant<long long, double>;

struct AxisRange {
  Scalar low;
  Scalar high;
  int divisions = 5;
};

// The main chart's axes.
class MainAxes {
 public:
  explicit MainAxes(const MainWindow& window);
  void set_x_range(const AxisRange& range) const;
  void set_y_range(const AxisRange& range) const;
  void set_titles(const std::string& x, const std::string& y) const;
  void set_factors(Scalar x, Scalar y) const;
  void set_y_factor(Scalar y) const;

 private:
  Record record_;
};

// The secondary y axis: its range and factor.
void set_secondary_axis(const MainWindow& window, const AxisRange& range, Scalar y_factor);

// One curve record. `data` is [xs, ys, axis]; axis 0 is the main y axis. `name` is how messages
// call the record ("CvCurve1[2]").
class CurveRecord {
 public:
  explicit CurveRecord(py::object record, std::string name = "a new curve")
      : record_(std::move(record), std::move(name), "CvCurve") {}
  py::object object() const { return record_.object(); }

  // The xs and the ys of `data`; a data that holds neither is refused by its name. What messages
  // call them: "CvCurve1[2].data[0]".
  py::object xs() const;
  py::object ys() const;
  std::string xs_name() const { return record_.field_name("data") + "[0]"; }
  std::string ys_name() const { return record_.field_name("data") + "[1]"; }
  void set_data(py::handle xs, py::handle ys, int axis) const;
  void set_type(int type) const;
  void set_color(py::handle color) const;
  void set_name(const std::string& name) const;
  // The legend text, for messages: the text the record holds, or what kind of value it is.
  std::string name() const;

 private:
  friend CurveRecord copy_curve(const CurveRecord& curve);
  py::object data_item(int index, const char* what) const;
  Record record_;
};

// A new CvCurve with its record defaults.
CurveRecord new_curve();

// A new record with deep copies of every field of `curve`. A field that cannot be copied (a
// generator) is refused by its name.
CurveRecord copy_curve(const CurveRecord& curve);

// The window's curve lists, by attribute name, and one entry of one; an entry beyond the list
// raises an IndexError that names the list.
std::vector<CurveRecord> curves(const MainWindow& window, const char* list);
CurveRecord curve_at(const MainWindow& window, const char* list, size_t index);

// Replaces CvSGCurve by a new list of `curves`, then makes CvCurve1 hold the same records: a new
// list, or the old list emptied in place when `in_place` (a CvCurve1 that is no list is replaced).
void show_curves(const MainWindow& window, const std::vector<CurveRecord>& curves, bool in_place);

// Empties CvCurve1 in place (or replaces what is no list); CvSGCurve keeps the set of the view
// drawn last.
void clear_shown(const MainWindow& window);

// Appends the records to CvCurve1 after what it holds (the raw overview).
void append_shown(const MainWindow& window, const std::vector<CurveRecord>& curves);

// File colours by position; the list cycles after its last entry. Each is a host colour
// (interop::to_colour), refused by its entry: "curve_color_list[3] must be a colour, …".
py::object file_colour(const MainWindow& window, size_t position);
// Conversion-level colours by level index; the list cycles after its last entry.
py::object level_colour(const MainWindow& window, size_t level);

}  // namespace kinvera::window

namespace kinvera::window {

// Whether the curve lists hold the raw overview of every loaded file, in load order, which the
// project tree keeps in step with the file boxes itself. Every other view clears it.
bool raw_overview_shown(const MainWindow& window);
void set_raw_overview_shown(const MainWindow& window, bool shown);

// The data-view code whose curves the derivative on show was taken of ("" when none).
std::string derivative_source(const MainWindow& window);
void set_derivative_source(const MainWindow& window, const std::string& code);

// The smoothing method that the smoothing buttons use: SmoothingOption, 1 (the smoothing spline)
// or 4 (the moving average).
int smoothing_option(const MainWindow& window);

// The records that the unsmoothed copy CvCurve2 was taken of, in its order.
std::vector<CurveRecord> smoothing_sources(const MainWindow& window);
void set_smoothing_sources(const MainWindow& window, const std::vector<CurveRecord>& sources);

}  // namespace kinvera::window
