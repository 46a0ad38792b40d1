// The Excel report writers on the main window.
#pragma once

#include "interop/classes.hpp"

namespace kinvera::reports {

void bind(interop::ClassBuilder& kinvera);

}  // namespace kinvera::reports
