#include "window/view_records.hpp"

#include "interop/tool.hpp"

namespace kinvera::window {
namespace {

py::object scalar(const Scalar& value) {
  return std::visit([](auto v) -> py::object { return py::cast(v); }, value);
}

py::list range_list(const AxisRange& range) {
  py::list list;
  list.append(scalar(range.low));
  list.append(scalar(range.high));
  list.append(range.divisions);
  return list;
}

// Entry `position` of the colour list `name` of the window, the list cycling after its last.
py::object cycled(const MainWindow& window, const char* name, size_t position) {
  const py::list colours = window.list_attr(name);
  const size_t count = py::len(colours);
  if (count == 0) {
    throw py::value_error(std::string(name) + " holds no colours; the curves take theirs from it");
  }
  return colours[position % count];
}

}  // namespace

MainAxes::MainAxes(const MainWindow& window) : record_(window.self().attr("CurveAxis_PB1")) {}

void MainAxes::set_x_range(const AxisRange& range) const {
  record_.attr("Xrange") = range_list(range);
}
void MainAxes::set_y_range(const AxisRange& range) const {
  record_.attr("Yrange") = range_list(range);
}
void MainAxes::set_titles(const std::string& x, const std::string& y) const {
  record_.attr("Xtitle") = x;
  record_.attr("Ytitle") = y;
}
void MainAxes::set_factors(Scalar x, Scalar y) const {
  record_.attr("XFactor") = scalar(x);
  record_.attr("YFactor") = scalar(y);
}
void MainAxes::set_y_factor(Scalar y) const {
  record_.attr("YFactor") = scalar(y);
}

void set_secondary_axis(const MainWindow& window, const AxisRange& range, Scalar y_factor) {
  py::object record = window.self().attr("CurveAxis_PB1_2");
  record.attr("Yrange") = range_list(range);
  record.attr("YFactor") = scalar(y_factor);
}

py::object CurveRecord::xs() const {
  return record_.attr("data")[py::int_(0)];
}
py::object CurveRecord::ys() const {
  return record_.attr("data")[py::int_(1)];
}
void CurveRecord::set_data(py::handle xs, py::handle ys, int axis) const {
  py::list data;
  data.append(xs);
  data.append(ys);
  data.append(axis);
  record_.attr("data") = data;
}
void CurveRecord::set_type(int type) const {
  record_.attr("type") = type;
}
void CurveRecord::set_color(py::handle color) const {
  record_.attr("color") = color;
}
void CurveRecord::set_name(const std::string& name) const {
  record_.attr("name") = name;
}
std::string CurveRecord::name() const {
  return interop::text_of(record_.attr("name"));
}

CurveRecord new_curve() {
  return CurveRecord(interop::tool::record_class("CvCurve")());
}

CurveRecord copy_curve(const CurveRecord& curve) {
  return CurveRecord(py::module_::import("copy").attr("deepcopy")(curve.object()));
}

std::vector<CurveRecord> curves(const MainWindow& window, const char* list) {
  std::vector<CurveRecord> records;
  for (py::handle record : window.list_attr(list)) {
    records.emplace_back(py::reinterpret_borrow<py::object>(record));
  }
  return records;
}

void show_curves(const MainWindow& window, const std::vector<CurveRecord>& curves, bool in_place) {
  py::list all;
  for (const CurveRecord& curve : curves) all.append(curve.object());
  if (in_place) {
    window.list_attr("CvCurve1").attr("clear")();
    window.list_attr("CvSGCurve").attr("clear")();
  }
  window.set_attr("CvSGCurve", all);
  if (!in_place) window.set_attr("CvCurve1", py::list());
  append_shown(window, curves);
}

void clear_shown(const MainWindow& window) {
  window.list_attr("CvCurve1").attr("clear")();
}

void append_shown(const MainWindow& window, const std::vector<CurveRecord>& curves) {
  py::list shown = window.list_attr("CvCurve1");
  for (const CurveRecord& curve : curves) shown.append(curve.object());
}

py::object file_colour(const MainWindow& window, size_t position) {
  return cycled(window, "curve_color_list", position);
}
py::object level_colour(const MainWindow& window, size_t level) {
  return cycled(window, "curve_color_list2", level);
}

}  // namespace kinvera::window

namespace kinvera::window {
namespace {

constexpr const char* kRawOverview = "raw_overview_shown";
constexpr const char* kDerivativeSource = "derivative_source";
constexpr const char* kSmoothingSources = "smoothing_sources";

py::object optional_attr(const MainWindow& window, const char* name) {
  return py::getattr(window.self(), name, py::none());
}

}  // namespace

bool raw_overview_shown(const MainWindow& window) {
  return py::bool_(optional_attr(window, kRawOverview));
}
void set_raw_overview_shown(const MainWindow& window, bool shown) {
  window.set_attr(kRawOverview, py::bool_(shown));
}

std::string derivative_source(const MainWindow& window) {
  const py::object code = optional_attr(window, kDerivativeSource);
  return code.is_none() ? std::string() : code.cast<std::string>();
}
void set_derivative_source(const MainWindow& window, const std::string& code) {
  window.set_attr(kDerivativeSource, py::str(code));
}

int smoothing_option(const MainWindow& window) {
  return window.self().attr("SmoothingOption").cast<int>();
}

std::vector<CurveRecord> smoothing_sources(const MainWindow& window) {
  if (optional_attr(window, kSmoothingSources).is_none()) return {};
  return curves(window, kSmoothingSources);
}
void set_smoothing_sources(const MainWindow& window, const std::vector<CurveRecord>& sources) {
  py::list list;
  for (const CurveRecord& record : sources) list.append(record.object());
  window.set_attr(kSmoothingSources, list);
}

}  // namespace kinvera::window
