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
  const py::object colours = window.sequence_attr(name, "colours");
  const size_t count = py::len(colours);
  if (count == 0) {
    throw py::value_error(std::string(name) + " holds no colours; the curves take theirs from it");
  }
  const size_t k = position % count;
  return interop::to_colour(colours[py::int_(k)], entry_name(name, k));
}

// Empties a curve list in place; a value that is no list is replaced by an empty one.
void empty_curve_list(const MainWindow& window, const char* name) {
  const py::object list = window.attr(name);
  if (PyList_Check(list.ptr())) {
    py::reinterpret_borrow<py::list>(list).attr("clear")();
  } else {
    window.set_attr(name, py::list());
  }
}

[[noreturn]] void refuse_copy(const std::string& what, py::handle value) {
  throw py::type_error(what +
                       " cannot be copied, as smoothing copies the curves on show: it is a " +
                       interop::type_name(value));
}

Record secondary_record(const MainWindow& window) {
  return Record(window.attr("CurveAxis_PB1_2"), "CurveAxis_PB1_2", "CvCurveAxis2");
}

}  // namespace

MainAxes::MainAxes(const MainWindow& window)
    : record_(window.attr("CurveAxis_PB1"), "CurveAxis_PB1", "CvCurveAxis") {}

void MainAxes::set_x_range(const AxisRange& range) const {
  record_.set("Xrange", range_list(range));
}
void MainAxes::set_y_range(const AxisRange& range) const {
  record_.set("Yrange", range_list(range));
}
void MainAxes::set_titles(const std::string& x, const std::string& y) const {
  record_.set("Xtitle", py::str(x));
  record_.set("Ytitle", py::str(y));
}
void MainAxes::set_factors(Scalar x, Scalar y) const {
  record_.set("XFactor", scalar(x));
  record_.set("YFactor", scalar(y));
}
void MainAxes::set_y_factor(Scalar y) const {
  record_.set("YFactor", scalar(y));
}

void set_secondary_axis(const MainWindow& window, const AxisRange& range, Scalar y_factor) {
  const Record record = secondary_record(window);
  record.set("Yrange", range_list(range));
  record.set("YFactor", scalar(y_factor));
}

py::object CurveRecord::data_item(int index, const char* what) const {
  const py::object data = record_.get("data");
  const std::string name = record_.field_name("data");
  interop::require_list(data, name, "xs, ys and axis");
  if (static_cast<size_t>(index) >= py::len(data)) {
    throw py::value_error(name + " holds no " + what + ": it must be [xs, ys, axis]");
  }
  return data[py::int_(index)];
}
py::object CurveRecord::xs() const {
  return data_item(0, "xs");
}
py::object CurveRecord::ys() const {
  return data_item(1, "ys");
}
void CurveRecord::set_data(py::handle xs, py::handle ys, int axis) const {
  py::list data;
  data.append(xs);
  data.append(ys);
  data.append(axis);
  record_.set("data", data);
}
void CurveRecord::set_type(int type) const {
  record_.set("type", py::int_(type));
}
void CurveRecord::set_color(py::handle color) const {
  record_.set("color", color);
}
void CurveRecord::set_name(const std::string& name) const {
  record_.set("name", py::str(name));
}
std::string CurveRecord::name() const {
  const py::object name = record_.get("name");
  return PyUnicode_Check(name.ptr()) ? interop::shown_text(name) : interop::shown_value(name);
}

CurveRecord new_curve() {
  return CurveRecord(interop::tool::record_class("CvCurve")());
}

CurveRecord copy_curve(const CurveRecord& curve) {
  const py::object deepcopy = py::module_::import("copy").attr("deepcopy");
  try {
    return CurveRecord(deepcopy(curve.object()), curve.record_.name());
  } catch (py::error_already_set& error) {
    if (!error.matches(PyExc_Exception)) throw;
    // The field that holds what cannot be copied (a generator, a file), or else the record.
    const py::object fields = py::getattr(curve.object(), "__dict__", py::none());
    if (PyDict_Check(fields.ptr())) {
      for (auto [field, value] : py::reinterpret_borrow<py::dict>(fields)) {
        try {
          deepcopy(value);
        } catch (py::error_already_set& inner) {
          if (!inner.matches(PyExc_Exception)) throw;
          refuse_copy(curve.record_.name() + "." + interop::text_of(field), value);
        }
      }
    }
    refuse_copy(curve.record_.name(), curve.object());
  }
}

std::vector<CurveRecord> curves(const MainWindow& window, const char* list) {
  std::vector<CurveRecord> records;
  for (py::handle record : window.sequence_attr(list, "curves")) {
    records.emplace_back(py::reinterpret_borrow<py::object>(record),
                         entry_name(list, records.size()));
  }
  return records;
}

CurveRecord curve_at(const MainWindow& window, const char* list, size_t index) {
  const py::object records = window.sequence_attr(list, "curves");
  if (index >= py::len(records)) {
    throw py::index_error(std::string(list) + " holds no curve at position " +
                          std::to_string(index));
  }
  return CurveRecord(records[py::int_(index)], entry_name(list, index));
}

void show_curves(const MainWindow& window, const std::vector<CurveRecord>& curves, bool in_place) {
  py::list all;
  for (const CurveRecord& curve : curves) all.append(curve.object());
  if (in_place) {
    empty_curve_list(window, "CvCurve1");
    empty_curve_list(window, "CvSGCurve");
  }
  window.set_attr("CvSGCurve", all);
  if (!in_place) window.set_attr("CvCurve1", py::list());
  append_shown(window, curves);
}

void clear_shown(const MainWindow& window) {
  empty_curve_list(window, "CvCurve1");
}

void append_shown(const MainWindow& window, const std::vector<CurveRecord>& curves) {
  py::list shown = window.list_attr("CvCurve1", "curves");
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
  return interop::compares_equal(optional_attr(window, kRawOverview), 1);
}
void set_raw_overview_shown(const MainWindow& window, bool shown) {
  window.set_attr(kRawOverview, py::bool_(shown));
}

std::string derivative_source(const MainWindow& window) {
  const py::object code = optional_attr(window, kDerivativeSource);
  return code.is_none() ? std::string() : interop::to_text(code, kDerivativeSource);
}
void set_derivative_source(const MainWindow& window, const std::string& code) {
  window.set_attr(kDerivativeSource, py::str(code));
}

int smoothing_option(const MainWindow& window) {
  const py::object option = window.attr("SmoothingOption");
  for (int known : {1, 4}) {
    if (interop::compares_equal(option, known)) return known;
  }
  throw py::value_error(
      "SmoothingOption must be 1 (the smoothing spline) or 4 (the moving "
      "average), not " +
      interop::shown_value(option));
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
