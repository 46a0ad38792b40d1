/*
 * Applies a caller's correction to an activation energy until two successive values agree within 1
 * %. The first estimate and each correction must pass a check before the loop compares them: a NaN
 * would fail both comparisons and look settled.
 */
#include "numerics/correction.hpp"

#include <cmath>
#include <stdexcept>

#include "numerics/text.hpp"

namespace kinvera::numerics {
namespace {

// A NaN fails the first test, an infinity the second.
bool positive(double value) {
  return value > 0 && std::isfinite(value);
}

std::string kilojoules(double joules) {
  return float_text(round_to(joules / 1000, 3)) + " kJ/mol";
}

void check_first(double estimate, const std::string& method) {
  if (positive(estimate)) return;
  throw std::invalid_argument(
      method + ": the first estimate of the activation energy is " + kilojoules(estimate) +
      ", not a positive number, so no activation energy can be given. On the plot of "
      "log10(heating rate) against 1/T the points must fall from left to right, as the runs of a "
      "decomposition do: check the files and their heating rates.");
}

void check_correction(const Settled& s, const std::string& method) {
  if (positive(s.corrected)) return;
  throw std::invalid_argument(method + ": correcting the activation energy estimate of " +
                              kilojoules(s.estimate) + " gave " + kilojoules(s.corrected) +
                              ", not a positive number, so no activation energy can be given.");
}

}  // namespace

Settled settle_within_one_percent(double first_estimate,
                                  const std::function<double(double)>& correct,
                                  const std::string& method) {
  check_first(first_estimate, method);
  Settled s{first_estimate, correct(first_estimate), 1};
  check_correction(s, method);
  // From estimate 100000, a correction of 102000 exceeds 101000, so it becomes the next estimate;
  // a correction of that to 102500 lies within 100980 to 103020 and ends the loop.
  while (s.corrected > 1.01 * s.estimate || s.corrected < 0.99 * s.estimate) {
    // Tested before correcting again, so correct runs at most kMostCorrections times, the call
    // before the loop included.
    if (s.passes == kMostCorrections) {
      throw std::invalid_argument(
          method + ": the activation energy did not settle within 1 % after " +
          std::to_string(kMostCorrections) + " corrections (the last two values were " +
          kilojoules(s.estimate) + " and " + kilojoules(s.corrected) +
          "), so no activation energy can be given.");
    }
    s.estimate = s.corrected;
    s.corrected = correct(s.estimate);
    ++s.passes;
    check_correction(s, method);
  }
  return s;
}

}  // namespace kinvera::numerics
