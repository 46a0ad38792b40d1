// The chart record classes: plain records that the views fill and the chart paints.
#include "window/records.hpp"
#include "interop/classes.hpp"

namespace kinvera::window {
namespace {

py::list range_list(long long low, long long high, int divisions) {
  py::list list;
  list.append(py::int_(low));
  list.append(py::int_(high));
  list.append(py::int_(divisions));
  return list;
}

py::list range_list(const StartRange& range) {
  return range_list(range.low, range.high, range.divisions);
}

}  // namespace

void define_records(py::module_ module) {
  const std::string name = py::str(module.attr("__name__"));

  // Axes of the main chart. Ranges are [min, max, divisions]; the factors scale tick labels only;
  // scale is half the left and bottom margin in pixels, rewritten by every paint.
  // The default lists are made once, here, and shared by every record built without arguments.
  interop::ClassBuilder axis(py::none(), "CvCurveAxis", name);
  axis.def_init(
      [](py::object self, py::object x_range, py::object y_range) {
        self.attr("Xrange") = x_range;
        self.attr("Yrange") = y_range;
        self.attr("scale") = 55;
        self.attr("Xtitle") = "";
        self.attr("Ytitle") = "";
        self.attr("XFactor") = 1;
        self.attr("YFactor") = 1;
      },
      py::arg("Xrange") = range_list(kStartXRange), py::arg("Yrange") = range_list(kStartYRange));
  module.attr("CvCurveAxis") = axis.cls();

  // The secondary y axis on the right of the chart.
  interop::ClassBuilder axis2(py::none(), "CvCurveAxis2", name);
  axis2.def_init(
      [](py::object self, py::object y_range) {
        self.attr("Yrange") = y_range;
        self.attr("scale") = 48;
        self.attr("Ytitle") = "MassDerivate(%/K)";
        self.attr("XFactor") = 1;
        self.attr("YFactor") = 1;
      },
      py::arg("Yrange") = range_list(0, 2, 8));
  module.attr("CvCurveAxis2") = axis2.cls();

  // One curve and its legend entry: data is [xs, ys, axis], axis 0 the primary y axis.
  interop::ClassBuilder curve(py::none(), "CvCurve", name);
  curve.def_init([](py::object self) {
    self.attr("data") = py::list();
    self.attr("color") = 224;
    self.attr("width") = 2;
    self.attr("name") = "Curve";
    self.attr("type") = 0;
  });
  module.attr("CvCurve") = curve.cls();

  // Dotted auxiliary lines: type 1 horizontal at the y values in data, else vertical.
  interop::ClassBuilder auxiliary(py::none(), "CvAuxiLine", name);
  auxiliary.def_init([](py::object self) {
    self.attr("data") = py::list();
    self.attr("type") = 0;
  });
  module.attr("CvAuxiLine") = auxiliary.cls();
}

}  // namespace kinvera::window
