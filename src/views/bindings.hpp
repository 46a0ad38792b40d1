// The chart views on the main window: data views, method views, axis choice, smoothing and
// derivative.
#pragma once

#include "interop/classes.hpp"

namespace kinvera::views {

void bind(interop::ClassBuilder& kinvera);

}  // namespace kinvera::views
