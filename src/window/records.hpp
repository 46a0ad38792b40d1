#pragma once

#include "interop/py.hpp"

namespace kinvera::window {

// Creates CvCurveAxis, CvCurveAxis2, CvCurve and CvAuxiLine as module globals.
void define_records(py::module_ module);

}  // namespace kinvera::window
