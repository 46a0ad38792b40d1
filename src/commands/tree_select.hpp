// What a click on the project tree opens: panels, file actions, views and method descriptions.
#pragma once

#include "interop/py.hpp"

namespace kinvera::commands {

void on_tree_click(py::object self, py::object sender);
void on_tree_select(py::object self, py::object node);

}  // namespace kinvera::commands
