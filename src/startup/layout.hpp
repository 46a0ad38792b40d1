// The main window's own properties and its 39 controls.
#pragma once

#include "interop/py.hpp"

namespace kinvera::startup {

// Sets the window's own properties, then builds every control as an attribute of the window.
void build_main_window_layout(py::handle window);

}  // namespace kinvera::startup
