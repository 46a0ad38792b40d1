#pragma once

#include "interop/py.hpp"

namespace kinvera::window {

// The main chart's axis ranges before any view, [min, max, divisions]: temperature in K over mass
// in %, the raw overview's quantities.
struct StartRange {
  long long low;
  long long high;
  int divisions;
};
inline constexpr StartRange kStartXRange{250, 550, 5};
inline constexpr StartRange kStartYRange{75, 100, 5};

// Creates CvCurveAxis, CvCurveAxis2, CvCurve and CvAuxiLine as module globals.
void define_records(py::module_ module);

}  // namespace kinvera::window
