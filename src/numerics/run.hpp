// One thermogravimetry run at one heating rate, in the units used by every computation.
#pragma once

#include <string>
#include <vector>

#include "numerics/row_origin.hpp"

namespace kinvera::numerics {

struct Run {
  std::vector<double> T;  // temperature, K
  std::vector<double> G;  // mass, % of the initial sample mass
  std::vector<double> t;  // time, min
  double beta = 0;        // heating rate, K/min
  std::string name{};     // the test file's name where the caller knows it, else empty
  RowOrigin origin{};     // where each row stands in that file

  size_t size() const { return T.size(); }
};

}  // namespace kinvera::numerics
