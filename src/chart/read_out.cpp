// The mouse read-out over the main chart: the primary-axis values under the pointer, times the
// label factors and rounded to 2 decimals, on Label25. It uses the margin of the last paint, so
// a point drawn at a pixel reads back within one pixel's worth of its value.
#include "chart/painters.hpp"
#include "window/chart_records.hpp"

namespace kinvera::chart {

void show_point(const window::MainWindow& window, py::handle box, int x, int y) {
  const auto sender = interop::host::Control::handed(py::reinterpret_borrow<py::object>(box), "pb1",
                                                     "a paint box", "Height");
  const window::AxisRecord axis = window::main_axis(window);
  const numerics::ReadOutAxes axes{axis.scale(), axis.x(0),       axis.x(1),      axis.y(0),
                                   axis.y(1),    axis.x_factor(), axis.y_factor()};
  const auto caption = numerics::read_out_caption(axes, sender.width(), sender.height(), x, y);
  if (caption) window.control("Label25").set_caption(*caption);
}

}  // namespace kinvera::chart
