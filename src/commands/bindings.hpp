// The project tree and the commands of the main window.
#pragma once

#include <string>

#include "interop/classes.hpp"

namespace kinvera::commands {

// Adds the tree builders, tree handlers, step buttons, picture buttons and export commands.
void bind(interop::ClassBuilder& kinvera);

// The picture window class, base `form` of the host.
py::object make_picture_window_class(py::handle form, const std::string& module_name);

}  // namespace kinvera::commands
