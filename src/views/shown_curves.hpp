// The smoothing buttons "1" to "6" and "Derivation": they act on the curves of a data view.
#pragma once

#include <string>

#include "window/main_window.hpp"

namespace kinvera::views {

// Replaces the y values of every shown curve by the smoothing spline of strength k² of the curve
// as it was before any smoothing, where k is the button's caption. The unsmoothed copy is taken
// anew whenever the curves on show are no longer those it was taken of.
void smooth_shown_curves(const window::MainWindow& window, const std::string& caption);

// Replaces every shown curve by its derivative dy/dx, stored × 1000 as whole numbers.
void derive_shown_curves(const window::MainWindow& window);

}  // namespace kinvera::views
