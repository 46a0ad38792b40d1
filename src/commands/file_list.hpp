// The test files of the project tree: adding, clearing and listing them.
#pragma once

#include "interop/py.hpp"

namespace kinvera::commands {

// "Add new": asks for files, lists them as checked nodes and draws their raw curves.
void add_new(py::object self, py::object items, py::object node);
// "Clear": removes the file nodes and the curves on show.
void clear_files(py::object self, py::object clear_node);
// The names of the checked file nodes, in node order.
py::list getcheckedfile(py::object self);

}  // namespace kinvera::commands
