// The method views: the points and fitted lines of ASTM E698, E1641 and E2890 and of the three
// isoconversional methods, and the means of the numerical fit, with the result grid.
//
// Their chart stores 1/T and y times 100000 with the factors 0.01 and 0.00001, so that the x
// labels read 1000/T and the y labels the quantity itself.
#pragma once

#include "window/main_window.hpp"

namespace kinvera::views {

enum class AstmMethod { E698, E1641, E2890 };
enum class IsoMethod { KAS, OFW, Friedman };

void draw_astm_view(const window::MainWindow& window, AstmMethod method);
void draw_isoconversional_view(const window::MainWindow& window, IsoMethod method);
void draw_numerical_fit_view(const window::MainWindow& window);

}  // namespace kinvera::views
