// The kinetic methods on the main window: ASTM E698, E1641, E2890, the conversion simulation, the
// error-bar figure, the isoconversional methods and the numerical fit.
#pragma once

#include "interop/classes.hpp"

namespace kinvera::kinetics {

void bind(interop::ClassBuilder& kinvera);

}  // namespace kinvera::kinetics
