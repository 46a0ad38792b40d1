// The correction loop of ASTM E698 and E1641: an activation energy estimate is corrected again and
// again until the correction lies within ±1 % of the value it was made from.
#pragma once

#include <functional>
#include <string>

namespace kinvera::numerics {

// Passes after which a correction that keeps leaving the band counts as not settling.
inline constexpr int kMostCorrections = 100;

struct Settled {
  double estimate;   // the value the last correction was made from, J/mol
  double corrected;  // the last correction: the result, J/mol
  int passes;        // corrections made, at least 1
};

// corrected = correct(estimate), repeated with estimate = corrected while corrected lies outside
// the closed band [0.99·estimate, 1.01·estimate].
//
// Throws std::invalid_argument, naming `method` in a user's words, when the first estimate or a
// correction is not a positive finite number (the points rise with 1/T, or the correction table
// has been left far behind) or when kMostCorrections corrections do not settle.
Settled settle_within_one_percent(double first_estimate,
                                  const std::function<double(double)>& correct,
                                  const std::string& method);

}  // namespace kinvera::numerics
