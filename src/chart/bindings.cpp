#include "chart/bindings.hpp"

#include "chart/painters.hpp"
#include "window/chart_records.hpp"

namespace kinvera::chart {
namespace {

using window::MainWindow;

// The label value of a tick: an int as it is, a float rounded by its size and sign, and None for
// anything else (float32 and integer scalars of numpy, decimals, texts, None).
py::object numb_convert(py::object, py::object a) {
  if (PyLong_Check(a.ptr())) return a;
  if (!PyFloat_Check(a.ptr())) return py::none();
  return window::object_of(numerics::tick_rounding(window::number_of(a, "a")));
}

}  // namespace

void bind(interop::ClassBuilder& kinvera) {
  py::register_local_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const numerics::ZeroDivision& e) {
      PyErr_SetString(PyExc_ZeroDivisionError, e.what());
    }
  });

  kinvera.def("numb_convert", &numb_convert, py::arg("a"));
  kinvera.def(
      "PB1DrawFunc", [](py::object self, py::object) { paint_main_chart(MainWindow(self)); },
      py::arg("sender"));
  kinvera.def(
      "PB4DrawFunc", [](py::object self, py::object) { paint_secondary_axis(MainWindow(self)); },
      py::arg("timer"));
  kinvera.def(
      "PBLegendDrawFunc", [](py::object self, py::object) { paint_legend(MainWindow(self)); },
      py::arg("timer"));
  kinvera.def(
      "ShowPoint",
      [](py::object self, py::object box, py::object, py::object x, py::object y) {
        show_point(MainWindow(self), box, interop::to_int(x, "x"), interop::to_int(y, "y"));
      },
      py::arg("pb1"), py::arg("m"), py::arg("x"), py::arg("y"));
  kinvera.def(
      "saveimage", [](py::object self, py::object) { save_chart_image(MainWindow(self)); },
      py::arg("sender"));
  kinvera.def(
      "change16",
      [](py::object, py::object filename) {
        return file_hex_text(interop::to_text(filename, "filename"));
      },
      py::arg("filename"));
}

}  // namespace kinvera::chart
