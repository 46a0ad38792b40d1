// Class definitions of the module body.
#pragma once

#include "interop/py.hpp"

namespace kinvera::startup {

// Creates Kinvera, DataFormat, the chart record classes and Pictest as module globals.
void define_classes(py::module_ module);

}  // namespace kinvera::startup
