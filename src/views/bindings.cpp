/*
 * Attaches the chart views and two range helpers to the window class as Python methods. The view
 * bindings wrap self in a MainWindow and hand over to the drawing code, while Axisint and
 * concatenate ignore self and compute from their arguments. The axis lists and the wrapped-method
 * table find views by the names given here, so bind must run before the table is applied.
 */
#include "views/bindings.hpp"

#include "views/axis_choice.hpp"
#include "views/data_views.hpp"
#include "views/method_views.hpp"
#include "views/ranges.hpp"
#include "views/shown_curves.hpp"
#include "window/main_window.hpp"

namespace kinvera::views {
namespace {

using window::MainWindow;

std::vector<std::vector<double>> per_file(py::handle series, const char* name) {
  if (series.is_none()) throw py::type_error(std::string(name) + " is missing");
  interop::require_list(series, name, "sequences of numbers");
  std::vector<std::vector<double>> values;
  for (py::handle file : series) {
    // The number of files read so far is the index in the label, so an error in the second file
    // speaks of pointx[1].
    values.push_back(
        interop::to_vector(file, std::string(name) + "[" + std::to_string(values.size()) + "]"));
  }
  return values;
}

// Axisint keeps the kind of its arguments: whole numbers stay whole, and exact at any size.
py::object padded_end(py::handle value, long margin, const char* name) {
  // bool is a subclass of int in Python, so it has to be kept out of this branch explicitly.
  if (py::isinstance<py::int_>(value) && !py::isinstance<py::bool_>(value)) {
    // PyNumber_Long returns a new reference, which is taken over here. The addition below is
    // Python's own and cannot overflow.
    const auto whole = py::reinterpret_steal<py::object>(PyNumber_Long(value.ptr()));
    if (!whole) throw py::error_already_set();
    return whole + py::int_(margin);
  }
  return py::float_(interop::to_number(value, name) + static_cast<double>(margin));
}

// Each end keeps its own kind: 3 and 97.5 give (1, 99.5).
py::tuple axis_int(py::object, py::object low, py::object high) {
  return py::make_tuple(padded_end(low, -2, "num_min"), padded_end(high, 2, "num_max"));
}

py::tuple concatenate(py::object, py::object pointx, py::object pointy) {
  const AxisBounds b = padded_bounds(per_file(pointx, "pointx"), per_file(pointy, "pointy"));
  return py::make_tuple(b.x.low, b.x.high, b.y.low, b.y.high);
}

template <Quantity quantity>
void data_view(py::object self, py::object option) {
  // draw_data_view throws for an option other than 1, 2 or 3 before it touches the axes.
  draw_data_view(MainWindow(self), quantity, interop::to_int(option, "option"));
}

template <AstmMethod method>
void astm_view(py::object self) {
  draw_astm_view(MainWindow(self), method);
}

template <IsoMethod method>
void isoconversional_view(py::object self) {
  draw_isoconversional_view(MainWindow(self), method);
}

}  // namespace

void bind(interop::ClassBuilder& kinvera) {
  kinvera.def("Axisint", &axis_int, py::arg("num_min"), py::arg("num_max"));
  kinvera.def("concatenate", &concatenate, py::arg("pointx"), py::arg("pointy"));
  // draw_choice passes option by keyword, so this parameter name has to stay.
  kinvera.def("draw_Signal", &data_view<Quantity::Mass>, py::arg("option"));
  kinvera.def("draw_Conversion", &data_view<Quantity::Conversion>, py::arg("option"));
  kinvera.def("draw_Conversion_Rate", &data_view<Quantity::ConversionRate>, py::arg("option"));
  kinvera.def("gridraw", [](py::object self) { draw_raw_overview(MainWindow(self)); });
  kinvera.def("draw_alpha_temperature",
              [](py::object self) { draw_conversion_to_temperature(MainWindow(self)); });
  // The sender is ignored: on_axis_choice reads both lists itself, so one handler serves either.
  kinvera.def(
      "onComboxClick", [](py::object self, py::object) { on_axis_choice(MainWindow(self)); },
      py::arg("sender"));
  kinvera.def(
      "OnSmoothing",
      [](py::object self, py::object sender) {
        // Here the sender counts, since its caption is all that smooth_shown_curves learns about
        // the button.
        const auto button = interop::host::Control::handed(sender, "sender", "a smoothing button");
        smooth_shown_curves(MainWindow(self), button.caption());
      },
      py::arg("sender"));
  kinvera.def(
      "showDerivation", [](py::object self, py::object) { derive_shown_curves(MainWindow(self)); },
      py::arg("sender"));
  kinvera.def("draw_e698", &astm_view<AstmMethod::E698>);
  kinvera.def("draw_e1641", &astm_view<AstmMethod::E1641>);
  kinvera.def("draw_e2890", &astm_view<AstmMethod::E2890>);
  kinvera.def("draw_KAS", &isoconversional_view<IsoMethod::KAS>);
  kinvera.def("draw_OFW", &isoconversional_view<IsoMethod::OFW>);
  kinvera.def("draw_Friedman", &isoconversional_view<IsoMethod::Friedman>);
  kinvera.def("draw_Kinetic_NOPt",
              [](py::object self) { draw_numerical_fit_view(MainWindow(self)); });
}

}  // namespace kinvera::views
