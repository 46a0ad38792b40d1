#include "window/chart_records.hpp"

#include <cmath>

namespace kinvera::window {
namespace {

using numerics::Number;

py::handle float64_type() {
  static py::handle type = py::object(py::module_::import("numpy").attr("float64")).release();
  return type;
}

std::string type_name(py::handle value) {
  return py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>();
}

int int_of(py::handle value, const std::string& what) {
  if (!PyLong_Check(value.ptr())) {
    throw py::type_error(what + " must be an integer, not " + type_name(value));
  }
  return value.cast<int>();
}

}  // namespace

Number number_of(py::handle value, const std::string& what) {
  PyObject* o = value.ptr();
  if (PyLong_Check(o)) {
    int overflow = 0;
    const auto whole = static_cast<double>(PyLong_AsLongLongAndOverflow(o, &overflow));
    if (overflow != 0 || std::fabs(whole) > numerics::kExactIntLimit) {
      throw std::invalid_argument(
          what + " is too large for the chart: " + py::repr(value).cast<std::string>());
    }
    return Number::integer(whole);
  }
  if (PyFloat_Check(o)) {
    const double v = PyFloat_AS_DOUBLE(o);
    if (!PyFloat_CheckExact(o) && PyObject_IsInstance(o, float64_type().ptr()) == 1) {
      return Number::float64(v);
    }
    return Number::real(v);
  }
  throw std::invalid_argument(what + " must be a number, not " + type_name(value) + " " +
                              py::repr(value).cast<std::string>());
}

py::object object_of(Number number) {
  switch (number.kind) {
    case Number::Kind::Int:
      return py::reinterpret_steal<py::object>(PyLong_FromDouble(number.value));
    case Number::Kind::Float:
      return py::float_(number.value);
    case Number::Kind::Float64:
      return float64_type()(number.value);
  }
  return py::none();
}

Number AxisRecord::range_item(const char* field, int index) const {
  py::object range = record_.attr(field);
  return number_of(range[py::int_(index)], std::string(field) + "[" + std::to_string(index) + "]");
}
Number AxisRecord::x(int index) const {
  return range_item("Xrange", index);
}
Number AxisRecord::y(int index) const {
  return range_item("Yrange", index);
}
Number AxisRecord::x_factor() const {
  return number_of(record_.attr("XFactor"), "XFactor");
}
Number AxisRecord::y_factor() const {
  return number_of(record_.attr("YFactor"), "YFactor");
}
std::string AxisRecord::x_title() const {
  return interop::text_of(record_.attr("Xtitle"));
}
std::string AxisRecord::y_title() const {
  return interop::text_of(record_.attr("Ytitle"));
}
Number AxisRecord::scale() const {
  return number_of(record_.attr("scale"), "scale");
}
void AxisRecord::set_scale(int scale) const {
  py::setattr(record_, "scale", py::int_(scale));
}

AxisRecord main_axis(const MainWindow& window) {
  return AxisRecord(window.self().attr("CurveAxis_PB1"));
}
AxisRecord secondary_axis(const MainWindow& window) {
  return AxisRecord(window.self().attr("CurveAxis_PB1_2"));
}

CurvePoints ShownCurve::points() const {
  py::object data = record_.attr("data");
  CurvePoints points;
  points.xs = interop::as_double_array(data[py::int_(0)], "data[0] of a curve");
  points.ys = interop::as_double_array(data[py::int_(1)], "data[1] of a curve");
  py::object axis;
  try {
    axis = data[py::int_(2)];
  } catch (py::error_already_set& e) {
    if (!e.matches(PyExc_Exception)) throw;
    throw std::runtime_error("point_kind can't get");
  }
  points.secondary = !axis.equal(py::int_(0));
  return points;
}

int ShownCurve::width() const {
  return int_of(record_.attr("width"), "a curve's width");
}
py::object ShownCurve::color() const {
  return record_.attr("color");
}
CurveStyle ShownCurve::style() const {
  py::object type = record_.attr("type");
  for (int style = 0; style <= 5; ++style) {
    if (type.equal(py::int_(style))) return static_cast<CurveStyle>(style);
  }
  return CurveStyle::None;
}
std::string ShownCurve::name() const {
  py::object name = record_.attr("name");
  if (!py::isinstance<py::str>(name)) {
    throw py::type_error("a curve name must be a text, not " + type_name(name));
  }
  return name.cast<std::string>();
}

std::vector<ShownCurve> shown_curves(const MainWindow& window) {
  std::vector<ShownCurve> curves;
  for (py::handle record : window.self().attr("CvCurve1")) {
    curves.emplace_back(py::reinterpret_borrow<py::object>(record));
  }
  return curves;
}

std::vector<double> error_bar_lengths(const MainWindow& window) {
  return interop::to_vector(window.self().attr("E_err"), "E_err");
}

std::vector<AuxiliaryLine> auxiliary_lines(const MainWindow& window) {
  std::vector<AuxiliaryLine> lines;
  for (py::handle record : window.self().attr("AuxiLine_PB1")) {
    const py::object type = record.attr("type");
    const bool horizontal = type.equal(py::int_(1));
    lines.push_back(
        {horizontal, interop::to_vector(record.attr("data"), "the data of an auxiliary line")});
  }
  return lines;
}

}  // namespace kinvera::window
