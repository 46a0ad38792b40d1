// The check boxes of the project tree: at least three files stay checked, export groups pass
// their state to their children, and a file's curve follows its box.
#pragma once

#include "interop/py.hpp"

namespace kinvera::commands {

bool on_check_changing(py::object self, py::object sender, py::object node, py::object new_state,
                       py::object old_state, py::object allow);
void on_check_changed(py::object self, py::object sender, py::object node, py::object state);

}  // namespace kinvera::commands
