// The exponential integral Ei(x) = −∫_{−x}^∞ e^{−u}/u du (principal value for x > 0), the
// function scipy calls expi. Abramowitz and Stegun 5.1.2, 5.1.10 and 5.1.22; the continued
// fraction of E1 as in Press et al., "Numerical Recipes", 3rd ed., section 6.3.
#pragma once

namespace kinvera::numerics {

// Ei(0) = −inf, Ei(NaN) = NaN; relative error a few units in the last place.
double expi(double x);

}  // namespace kinvera::numerics
