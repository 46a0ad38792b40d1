// The conversion-step buttons: how many conversion levels the isoconversional views use.
#pragma once

#include "interop/py.hpp"

namespace kinvera::commands {

void setdefault10(py::object self, py::object sender);   // Δα = 0.01: 100 levels
void setdefault20(py::object self, py::object sender);   // Δα = 0.05: 19 levels
void setdefault100(py::object self, py::object sender);  // Δα = 0.1: 10 levels

}  // namespace kinvera::commands
