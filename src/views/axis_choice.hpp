// The two axis lists above the chart: ComboBox1 chooses the x quantity, ComboBox2 the y quantity,
// and each pair names one view.
#pragma once

#include <optional>
#include <string>

#include "window/main_window.hpp"

namespace kinvera::views {

// One pair of choices and the view it draws.
struct AxisChoice {
  int x_item;           // ComboBox1.ItemIndex
  int y_item;           // ComboBox2.ItemIndex
  const char* caption;  // of Label6
  const char* code;     // current_method
  const char* view;     // the window method that draws it
  int option;           // its x axis option, 0 for a view that takes none
};

// The row of a view code, for redrawing the view on show; nothing for a code of no row.
std::optional<AxisChoice> axis_choice_of(const std::string& code);

// Draws the view of a row through the window, so that the view's own wrappers act.
void draw_choice(const window::MainWindow& window, const AxisChoice& choice);

// The OnChange handler of both lists.
void on_axis_choice(const window::MainWindow& window);

}  // namespace kinvera::views
