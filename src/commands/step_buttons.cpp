#include "commands/step_buttons.hpp"

#include <array>
#include <string>

#include "window/main_window.hpp"

namespace kinvera::commands {
namespace {

using window::MainWindow;

constexpr int kItems = 99;

// The views that take the level count, by the code of what the chart shows.
struct LevelView {
  const char* code;
  const char* view;
};
constexpr std::array<LevelView, 4> kLevelViews{{{"OFW", "draw_OFW"},
                                                {"Friedman", "draw_Friedman"},
                                                {"KAS", "draw_KAS"},
                                                {"Kinetic_NOPt", "draw_Kinetic_NOPt"}}};

// Sets the level count, ticks the items that show the step (every `stride`-th from `first`, or
// all when `stride` is 0 — then no item is unticked) and redraws a level view on show.
void set_levels(py::object self, int levels, int first, int stride) {
  MainWindow window(self);
  window.set_fdefault(levels);
  const auto list = window.level_list();
  for (int i = 0; i < kItems; ++i) {
    if (stride == 0) {
      list.set_checked(i, true);
    } else {
      list.set_checked(i, i >= first && (i - first) % stride == 0);
    }
  }
  const std::string shown = window.current_method();
  for (const LevelView& level_view : kLevelViews) {
    if (shown == level_view.code) {
      window.method(level_view.view)();
      return;
    }
  }
}

}  // namespace

void setdefault10(py::object self, py::object) {
  set_levels(self, 100, 0, 0);
}
void setdefault20(py::object self, py::object) {
  set_levels(self, 19, 4, 5);
}
void setdefault100(py::object self, py::object) {
  set_levels(self, 10, 9, 10);
}

}  // namespace kinvera::commands
