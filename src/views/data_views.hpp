// The data views: mass, conversion and conversion rate of the checked files against time,
// temperature or log time; the raw overview of every loaded file; and temperature and rate
// against conversion.
#pragma once

#include "window/main_window.hpp"

namespace kinvera::views {

enum class Quantity { Mass, Conversion, ConversionRate };

// `option` 1 puts time on the x axis, 2 temperature and 3 the base-10 logarithm of time. Throws
// std::invalid_argument for another option.
void draw_data_view(const window::MainWindow& window, Quantity quantity, int option);

// Raw mass against temperature of every loaded file, in load order, appended to the curves on
// show (whose caller has emptied them).
void draw_raw_overview(const window::MainWindow& window);

// Temperature against conversion on the main axis, and conversion rate per kelvin dashed on the
// secondary axis, for every checked file.
void draw_conversion_to_temperature(const window::MainWindow& window);

}  // namespace kinvera::views
