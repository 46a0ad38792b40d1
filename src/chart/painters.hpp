// The chart widget's handlers on the main window: the painters of the main chart (PaintBox1), its
// secondary y axis (PaintBox4) and its legend (PaintBox2), the mouse read-out, the saving of the
// chart as a picture and the hex text of a file. Each painter draws on its own box whatever the
// sender, from the chart records as they are at that moment.
#pragma once

#include <string>

#include "window/main_window.hpp"

namespace kinvera::chart {

// The main chart: background, axes with ticks, labels and titles, the curves of CvCurve1 and the
// dotted auxiliary lines. An ordinary error ends the paint where it occurs and its text goes to
// standard output; what was drawn stays.
void paint_main_chart(const window::MainWindow& window);

// The secondary y axis beside the main chart. Errors reach the host.
void paint_secondary_axis(const window::MainWindow& window);

// One row per curve on show, a swatch in its colour and its name, except for fitted lines
// ("range line") and secondary-axis twins (names ending in "_Dashed"). Errors reach the host.
void paint_legend(const window::MainWindow& window);

// The data values under the pointer at (x, y) of `box`, on Label25; nothing is written outside
// the plot area.
void show_point(const window::MainWindow& window, py::handle box, int x, int y);

// Offers to save the main chart as shown, as "<current_method>_<epoch seconds>.png"; nothing
// happens when the user cancels.
void save_chart_image(const window::MainWindow& window);

// The bytes of a file as lower-case hex digits, two per byte, no separators.
std::string file_hex_text(const std::string& path);

}  // namespace kinvera::chart
