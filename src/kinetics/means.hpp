// Means of the kinetic parameters of a method over its conversion levels or steps, as results,
// views and reports show them.
//
// An entry (one level or step) is valid when both its activation energy and its logarithm of A
// are finite numbers. A method at a conversion where the data give no straight line, or a fit step
// with a negative A, leaves an entry without a finite log A; one such entry would make a plain
// mean "nan". So when at most a fifth of the entries are invalid, both means are taken over the
// valid entries only; beyond that both are plain means over all entries, which shows that the
// result as a whole cannot be trusted. The entries themselves are never changed. With no entries
// the means are NaN.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>

namespace kinvera::kinetics {

struct KineticMeans {
  double E;      // mean activation energy, in the unit of the entries
  double log_A;  // mean of the logarithms of A, in their unit and base
  size_t valid;  // entries with both values finite
  size_t count;  // all entries
};

inline KineticMeans kinetic_means(std::span<const double> E, std::span<const double> log_A) {
  if (E.size() != log_A.size()) {
    throw std::logic_error("kinetic means need one log A for every activation energy");
  }
  KineticMeans means{0, 0, 0, E.size()};
  for (size_t i = 0; i < E.size(); ++i) {
    if (std::isfinite(E[i]) && std::isfinite(log_A[i])) ++means.valid;
  }
  const bool over_valid = (means.count - means.valid) * 5 <= means.count;
  size_t used = 0;
  for (size_t i = 0; i < E.size(); ++i) {
    if (over_valid && !(std::isfinite(E[i]) && std::isfinite(log_A[i]))) continue;
    means.E += E[i];
    means.log_A += log_A[i];
    ++used;
  }
  if (used == 0) {
    means.E = means.log_A = std::numeric_limits<double>::quiet_NaN();
  } else {
    means.E /= static_cast<double>(used);
    means.log_A /= static_cast<double>(used);
  }
  return means;
}

// "17 of 19 levels valid" when some entries are invalid, else empty; `entries` names them
// ("levels", "steps"). The window's result grid and the reports show it under the means.
inline std::string validity_text(const KineticMeans& means, const char* entries) {
  if (means.valid == means.count) return {};
  return std::to_string(means.valid) + " of " + std::to_string(means.count) + " " + entries +
         " valid";
}

}  // namespace kinvera::kinetics
