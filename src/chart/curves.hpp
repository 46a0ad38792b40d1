// The second half of the main chart's paint: the curves on show, then the auxiliary lines.
#pragma once

#include "interop/canvas.hpp"
#include "numerics/chart_geometry.hpp"
#include "window/main_window.hpp"

namespace kinvera::chart {

// Draws every curve of CvCurve1 in list order, in the style its record names, with x on the
// main x range and y on the main or the secondary y range; then the dotted auxiliary lines of
// AuxiLine_PB1. Each curve leaves the pen as it found it.
void paint_curves(const window::MainWindow& window, const interop::Canvas& canvas,
                  const numerics::ChartFrame& frame);

}  // namespace kinvera::chart
