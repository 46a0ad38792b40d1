// Number formatting and rounding with the interpreter's rules, so that labels, grid cells and
// table cells read exactly as the tool has always written them.
#pragma once

#include <string>

namespace kinvera::numerics {

// round(value, digits) of a float: the exact binary value rounded to `digits` decimals, exact ties
// to even. Non-finite values come back unchanged.
double round_to(double value, int digits);

// The shortest text that reads back as the same float, laid out like the interpreter's repr:
// "0.1", "80.0", "1e-05", "1.5e+16", "nan", "inf", "-inf".
std::string float_text(double value);

}  // namespace kinvera::numerics
