/*
 * Draws the current view again by looking up the code in current_method: first among the axis
 * choices, then as a derivative, then among the method views. A derivative is rebuilt in two
 * steps, its source view first and the derivation on top of it.
 */
#include "views/redraw.hpp"

#include <array>
#include <string>

#include "views/axis_choice.hpp"
#include "window/view_records.hpp"

namespace kinvera::views {
namespace {

// `code` is the text a method view stores in current_method, and `view` names the window method
// that is called to draw it.
struct MethodView {
  const char* code;
  const char* view;
};
constexpr std::array<MethodView, 7> kMethodViews{{
    {"ASTM E698", "draw_e698"},
    {"ASTM E1641", "draw_e1641"},
    {"ASTM E2890", "draw_e2890"},
    {"KAS", "draw_KAS"},
    {"OFW", "draw_OFW"},
    {"Friedman", "draw_Friedman"},
    {"Kinetic_NOPt", "draw_Kinetic_NOPt"},
}};

// A data view after the axis choice: factors 1, and no unsmoothed copy of other curves.
void redraw_choice(const window::MainWindow& window, const AxisChoice& choice) {
  // With CvCurve2 empty, the next smoothing copies the newly drawn curves instead of reusing old
  // copies.
  window.set_attr("CvCurve2", py::list());
  window::MainAxes(window).set_factors(1LL, 1LL);
  draw_choice(window, choice);
}

bool draw_current_view(const window::MainWindow& window) {
  const std::string code = window.current_method();
  if (const auto choice = axis_choice_of(code)) {
    redraw_choice(window, *choice);
    return true;
  }
  if (code == "Derivation") {
    const auto source = axis_choice_of(window::derivative_source(window));
    if (!source) return false;
    // derive_shown_curves acts only under a data view's code and stores that code as the source,
    // so the source's code must replace "Derivation" before the derivative is taken again.
    window.set_current_method(source->code);
    redraw_choice(window, *source);
    window.method("showDerivation")(py::none());
    return true;
  }
  for (const MethodView& method : kMethodViews) {
    if (code == method.code) {
      window.method(method.view)();
      return true;
    }
  }
  return false;
}

}  // namespace

bool raw_overview_shown(const window::MainWindow& window) {
  return window::raw_overview_shown(window);
}

bool redraw_current_view(const window::MainWindow& window) {
  if (!draw_current_view(window)) return false;
  // The caller repaints the chart and its legend; the secondary axis has its own box.
  const window::host::Control secondary_axis = window.control("PaintBox4");
  if (secondary_axis.visible()) secondary_axis.refresh();
  return true;
}

}  // namespace kinvera::views
