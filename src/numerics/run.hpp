// One thermogravimetry run at one heating rate, in the units used by every computation.
#pragma once

#include <vector>

namespace kinvera::numerics {

struct Run {
  std::vector<double> T;  // temperature, K
  std::vector<double> G;  // mass, % of the initial sample mass
  std::vector<double> t;  // time, min
  double beta = 0;        // heating rate, K/min

  size_t size() const { return T.size(); }
};

}  // namespace kinvera::numerics
