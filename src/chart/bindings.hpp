// The chart widget on the main window: paint handlers, tick labels, mouse read-out, image saving.
#pragma once

#include "interop/classes.hpp"

namespace kinvera::chart {

void bind(interop::ClassBuilder& kinvera);

}  // namespace kinvera::chart
