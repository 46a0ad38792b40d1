// Test data import and preparation on the main window, and the input-format dialog.
#pragma once

#include <string>

#include "interop/classes.hpp"

namespace kinvera::data {

// Adds the readers, the smoothing dispatcher and the per-file series to the main window class.
void bind(interop::ClassBuilder& kinvera);

// The input-format dialog class, base `form` of the host.
py::object make_format_dialog_class(py::handle form, const std::string& module_name);

}  // namespace kinvera::data
