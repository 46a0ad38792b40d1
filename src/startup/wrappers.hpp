// The four handler wrappers of the main window and the table of methods that carry them.
#pragma once

#include "interop/classes.hpp"

namespace kinvera::startup {

// Stores stopMouseEvent, paintboxRefresh, stopOnCheckChanged and addrlock on the class.
void add_wrappers(interop::ClassBuilder& kinvera);

// Replaces every method of the wrapped-method table by its wrapped form, outer wrapper outside.
void wrap_methods(interop::ClassBuilder& kinvera);

}  // namespace kinvera::startup
