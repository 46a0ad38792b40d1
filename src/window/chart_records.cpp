/*
 * Reads the window's Python records of axes, curves and auxiliary lines into C++ values, and
 * reports a field of the wrong kind by its name. Numbers pass through number_of, which notes
 * whether they came as an int, a float or a numpy float64, and object_of turns them back into the
 * same kind. The record classes hold on to the Python objects, so their getters read the field
 * anew at each call.
 */
#include "window/chart_records.hpp"

#include <climits>
#include <cmath>

namespace kinvera::window {
namespace {

using numerics::Number;

py::handle float64_type() {
  // release() gives up ownership without dropping the reference, so the type stays alive and no
  // destructor touches Python when the program ends. numpy is imported at the first call only.
  static py::handle type = py::object(py::module_::import("numpy").attr("float64")).release();
  return type;
}

// Item `index` of a list field of a record; a field that is no list, or too short, is refused by
// its name.
py::object list_item(const Record& record, const char* field, int index, const char* items) {
  const py::object list = record.get(field);
  const std::string name = record.field_name(field);
  interop::require_list(list, name, items);
  // The cast turns a negative index into a huge one, so it is refused here and does not count from
  // the end as it would in Python.
  if (static_cast<size_t>(index) >= py::len(list)) {
    throw py::index_error(name + " must be a list of " + items + ": index " +
                          std::to_string(index) + " is missing");
  }
  return list[py::int_(index)];
}

}  // namespace

Number number_of(py::handle value, const std::string& what) {
  PyObject* o = value.ptr();
  if (PyLong_Check(o)) {
    int overflow = 0;
    const auto whole = static_cast<double>(PyLong_AsLongLongAndOverflow(o, &overflow));
    // On overflow the conversion returns -1, which alone would pass as a valid number, so the flag
    // must be tested too. The limit then keeps the value exact as a double.
    if (overflow != 0 || std::fabs(whole) > numerics::kExactIntLimit) {
      throw std::invalid_argument(what +
                                  " is too large for the chart: " + interop::shown_value(value));
    }
    return Number::integer(whole);
  }
  if (PyFloat_Check(o)) {
    const double v = PyFloat_AS_DOUBLE(o);
    // numpy's float64 derives from Python's float, so it passes PyFloat_Check and has to be told
    // apart here. A plain float skips the instance test and with it the numpy import.
    if (!PyFloat_CheckExact(o) && PyObject_IsInstance(o, float64_type().ptr()) == 1) {
      return Number::float64(v);
    }
    return Number::real(v);
  }
  throw std::invalid_argument(what + " must be an int or a float, not " +
                              interop::shown_value(value));
}

py::object object_of(Number number) {
  switch (number.kind) {
    case Number::Kind::Int:
      // PyLong_FromDouble returns a new reference, which is taken over without a further count.
      return py::reinterpret_steal<py::object>(PyLong_FromDouble(number.value));
    case Number::Kind::Float:
      return py::float_(number.value);
    case Number::Kind::Float64:
      return float64_type()(number.value);
  }
  return py::none();
}

Number AxisRecord::range_item(const char* field, int index) const {
  return number_of(list_item(record_, field, index, "three numbers"),
                   record_.field_name(field) + "[" + std::to_string(index) + "]");
}
Number AxisRecord::x(int index) const {
  return range_item("Xrange", index);
}
Number AxisRecord::y(int index) const {
  return range_item("Yrange", index);
}
Number AxisRecord::x_factor() const {
  return number_of(record_.get("XFactor"), record_.field_name("XFactor"));
}
Number AxisRecord::y_factor() const {
  return number_of(record_.get("YFactor"), record_.field_name("YFactor"));
}
std::string AxisRecord::x_title() const {
  return interop::text_of(record_.get("Xtitle"));
}
std::string AxisRecord::y_title() const {
  return interop::text_of(record_.get("Ytitle"));
}
Number AxisRecord::scale() const {
  return number_of(record_.get("scale"), record_.field_name("scale"));
}
void AxisRecord::set_scale(int scale) const {
  // The method is const because only the Python object behind the record changes.
  record_.set("scale", py::int_(scale));
}

AxisRecord main_axis(const MainWindow& window) {
  return AxisRecord(Record(window.attr("CurveAxis_PB1"), "CurveAxis_PB1", "CvCurveAxis"));
}
AxisRecord secondary_axis(const MainWindow& window) {
  return AxisRecord(Record(window.attr("CurveAxis_PB1_2"), "CurveAxis_PB1_2", "CvCurveAxis2"));
}

CurvePoints ShownCurve::points() const {
  const py::object data = record_.get("data");
  const std::string name = record_.field_name("data");
  interop::require_list(data, name, "xs, ys and axis");
  CurvePoints points;
  points.xs = interop::as_double_array(data[py::int_(0)], name + "[0]");
  points.ys = interop::as_double_array(data[py::int_(1)], name + "[1]");
  py::object axis;
  try {
    axis = data[py::int_(2)];
  } catch (py::error_already_set& e) {
    // Ordinary errors, such as a missing third item, become the one message below, while
    // KeyboardInterrupt and SystemExit do not derive from Exception and pass on.
    if (!e.matches(PyExc_Exception)) throw;
    throw std::runtime_error("point_kind can't get");
  }
  // Anything that does not compare equal to 0 puts the curve on the secondary axis.
  points.secondary = !interop::compares_equal(axis, 0);
  return points;
}

int ShownCurve::width() const {
  // The upper bound of INT_MAX is what lets the result be cast to int without loss.
  return static_cast<int>(
      interop::to_whole_in(record_.get("width"), record_.field_name("width"), 0, INT_MAX));
}
py::object ShownCurve::color() const {
  return interop::to_colour(record_.get("color"), record_.field_name("color"));
}
CurveStyle ShownCurve::style() const {
  const py::object type = record_.get("type");
  for (int style = 0; style <= 5; ++style) {
    if (interop::compares_equal(type, style)) return static_cast<CurveStyle>(style);
  }
  // A type that equals none of 0 to 5 is no error and gives None.
  return CurveStyle::None;
}
std::string ShownCurve::name() const {
  return interop::to_text(record_.get("name"), record_.field_name("name"));
}

// Works on a copy of the list, so curves added to or removed from CvCurve1 later do not shift the
// entries or the size. size_ is counted from list_, which must therefore be declared before it.
ShownCurves::ShownCurves(const MainWindow& window)
    : list_(interop::copy_list(window.sequence_attr("CvCurve1", "curves"))),
      size_(py::len(list_)) {}

ShownCurve ShownCurves::operator[](size_t index) const {
  // PyList_GET_ITEM checks no bounds, so `index` must be below the size. It returns a borrowed
  // reference, and reinterpret_borrow adds one that the record owns.
  return ShownCurve(Record(py::reinterpret_borrow<py::object>(
                               PyList_GET_ITEM(list_.ptr(), static_cast<py::ssize_t>(index))),
                           entry_name("CvCurve1", index), "CvCurve"));
}

std::vector<double> error_bar_lengths(const MainWindow& window) {
  return interop::to_vector(window.attr("E_err"), "E_err");
}

std::vector<AuxiliaryLine> auxiliary_lines(const MainWindow& window) {
  std::vector<AuxiliaryLine> lines;
  for (py::handle item : window.sequence_attr("AuxiLine_PB1", "auxiliary lines")) {
    const Record record(py::reinterpret_borrow<py::object>(item),
                        entry_name("AuxiLine_PB1", lines.size()), "CvAuxiLine");
    const bool horizontal = interop::compares_equal(record.get("type"), 1);
    lines.push_back(
        {horizontal, interop::to_vector(record.get("data"), record.field_name("data"))});
  }
  return lines;
}

}  // namespace kinvera::window
