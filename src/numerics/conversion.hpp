// Conversion from a mass curve, and the difference quotients of a sampled curve.
#pragma once

#include <span>
#include <vector>

namespace kinvera::numerics {

// α = (max G − G)/(max G − min G): 0 at the highest mass, 1 at the lowest.
std::vector<double> conversion_from_mass(std::span<const double> G);

// The same conversion written as 1 − (G − min G)/(max G − min G), as ASTM E1641 forms it; the two
// differ in the last bit.
std::vector<double> conversion_from_mass_e1641(std::span<const double> G);

// (y[k+1] − y[k]) / (x[k+1] − x[k]) for k = 0 … n − 2.
std::vector<double> difference_quotients(std::span<const double> y, std::span<const double> x);

// Position of the first least value, as numpy's argmin: the first NaN, if any, wins.
size_t first_minimum(std::span<const double> values);

}  // namespace kinvera::numerics
