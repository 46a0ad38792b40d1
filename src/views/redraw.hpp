// Redrawing the view on show, for the project tree when a file's box changes.
#pragma once

#include "window/main_window.hpp"

namespace kinvera::views {

// Whether the chart holds the raw overview of every loaded file (drawn when files are added). The
// tree then shows and hides the curve of a file itself.
bool raw_overview_shown(const window::MainWindow& window);

// Draws the view that current_method names again, for the files checked now: a data view, the
// conversion-to-temperature view, the derivative of the data view it was taken of, or a method
// view, and repaints the secondary axis when it is visible. Returns false, drawing nothing, for a
// code of no view.
bool redraw_current_view(const window::MainWindow& window);

}  // namespace kinvera::views
