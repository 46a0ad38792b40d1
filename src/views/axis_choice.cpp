/*
 * Turns the selected items of the two lists into a chart view by looking the pair up in one table.
 * on_axis_choice resets panels, curve lists and axis factors, then records the row's code and
 * calls its window method through draw_choice. axis_choice_of searches the same table by code. A
 * pair without a row ends in an empty chart and a log line.
 */
#include "views/axis_choice.hpp"

#include <array>

#include "views/frame.hpp"
#include "window/log.hpp"
#include "window/view_records.hpp"

namespace kinvera::views {
namespace {

constexpr int kConvToTempItem = 3;

// Items 2 and 0, for example, call draw_Signal with option=3. The last row needs item 3 in both
// lists, so 3 with 0 finds no row.
constexpr std::array<AxisChoice, 10> kChoices{{
    {0, 0, "", "TemperatureSignal", "draw_Signal", 2},
    {1, 0, "Time Signal", "TimeSignal", "draw_Signal", 1},
    {2, 0, "Log(Time) Signal", "LogSignal", "draw_Signal", 3},
    {0, 1, "", "TemperatureConversion", "draw_Conversion", 2},
    {1, 1, "", "TimeConversion", "draw_Conversion", 1},
    {2, 1, "", "LogConversion", "draw_Conversion", 3},
    {0, 2, "", "TemperatureRate", "draw_Conversion_Rate", 2},
    {1, 2, "", "TimeRate", "draw_Conversion_Rate", 1},
    {2, 2, "", "LogRate", "draw_Conversion_Rate", 3},
    {kConvToTempItem, 3, "", "ConvtoTemp", "draw_alpha_temperature", 0},
}};

}  // namespace

std::optional<AxisChoice> axis_choice_of(const std::string& code) {
  for (const AxisChoice& choice : kChoices) {
    if (code == choice.code) return choice;
  }
  return std::nullopt;
}

void draw_choice(const window::MainWindow& window, const AxisChoice& choice) {
  // draw_alpha_temperature is bound without an option parameter, so passing the keyword would
  // raise a TypeError.
  if (choice.option == 0) {
    window.method(choice.view)();
  } else {
    window.method(choice.view)(py::arg("option") = choice.option);
  }
}

void on_axis_choice(const window::MainWindow& window) {
  const window::host::ComboBox x_box(window.control("ComboBox1").object());
  const window::host::ComboBox y_box(window.control("ComboBox2").object());
  const int x_item = x_box.item_index();
  const int y_item = y_box.item_index();
  window.control("PaintBox4").set_visible(false);
  window.control("GroupBox8").set_visible(false);
  window.control("GroupBox6").set_visible(false);
  window.control("GroupBox9").set_visible(true);
  // -1 means that a list has nothing selected; the panels have changed by now, but curves and
  // factors stay.
  if (x_item == -1 || y_item == -1) return;

  for (const char* name : {"Xrange", "Yrange", "CvSGCurve2", "CvCurve2"}) {
    window.set_attr(name, py::list());
  }
  // The conversion and rate views do not set the factors themselves, so those of an earlier view
  // would carry over without this reset.
  window::MainAxes(window).set_factors(1LL, 1LL);

  for (const AxisChoice& choice : kChoices) {
    if (choice.x_item != x_item || choice.y_item != y_item) continue;
    if (choice.x_item == kConvToTempItem) window.control("PaintBox4").set_visible(true);
    window.chart_title().set_caption(choice.caption);
    window.set_current_method(choice.code);
    draw_choice(window, choice);
    return;
  }
  // The factors were reset for a view that this pair does not have: the previous view's curves
  // would stand against axes that no longer fit them.
  show_no_curves(window);
  // The wrapped view methods bring their own repaint; on this path none of them was called.
  window.refresh_chart();
  window::log_ok(window, "X axis \"" + x_box.text() + "\" with Y axis \"" + y_box.text() +
                             "\": this pair of axes has no view");
}

}  // namespace kinvera::views
