/*
 * Supplies the constants that the ASTM methods look up by x, as two tables and two functions. Each
 * table is built on the first call of its accessor and then shared as one constant object. The a
 * and b of the first table are literals paired with x by position, while the second is computed
 * entry by entry.
 */
#include "numerics/astm_tables.hpp"

#include <cmath>
#include <numbers>

#include "numerics/exponential_integral.hpp"
#include "numerics/text.hpp"

namespace kinvera::numerics {
namespace {

E1641Table make_e1641_table() {
  E1641Table table{};
  table.a = {5.3699, 5.898,   6.4167,  6.928,   7.433,   7.933,   8.427,   8.918,   9.406,
             9.89,   10.372,  10.851,  11.3277, 11.803,  12.276,  12.747,  13.217,  13.686,
             14.153, 14.619,  15.084,  15.547,  16.0104, 16.472,  16.933,  17.394,  17.853,
             18.312, 18.77,   19.228,  19.684,  20.141,  20.5967, 21.052,  21.507,  21.961,
             22.415, 22.868,  23.321,  23.774,  24.226,  24.678,  25.1295, 25.5806, 26.0314,
             26.482, 26.9323, 27.3823, 27.8319, 28.2814, 28.7305, 29.1794, 29.6281};
  table.b = {0.5398, 0.5281, 0.5187, 0.511, 0.505,  0.5,    0.494,  0.491,  0.488, 0.484,  0.482,
             0.479,  0.477,  0.475,  0.473, 0.471,  0.47,   0.469,  0.467,  0.466, 0.465,  0.463,
             0.4629, 0.462,  0.461,  0.461, 0.459,  0.459,  0.458,  0.458,  0.456, 0.456,  0.4558,
             0.455,  0.455,  0.454,  0.454, 0.453,  0.453,  0.453,  0.452,  0.452, 0.4515, 0.4511,
             0.4508, 0.4506, 0.4503, 0.45,  0.4498, 0.4495, 0.4491, 0.4489, 0.4487};
  // Index 0 stands for x = 8 and index 52 for x = 60, so the literals above must keep this order.
  for (int i = 0; i < kE1641TableSize; ++i) table.x[static_cast<size_t>(i)] = 8 + i;
  return table;
}

E698Table make_e698_table() {
  E698Table table{};
  for (int i = 0; i < kE698TableSize; ++i) {
    const double x = 5 + i;
    table.x[static_cast<size_t>(i)] = x;
    // For i = 2, x is 7 and 1 + 2/7 = 1.285714… is stored as 1.2857.
    table.D[static_cast<size_t>(i)] = round_to(1 + 2 / x, 4);
  }
  return table;
}

}  // namespace

const E1641Table& e1641_table() {
  static const E1641Table table = make_e1641_table();
  return table;
}

double e1641_a_beyond_table(double x) {
  // Ei(−x) is negative and nearly cancels the first term, so its accuracy matters here; at x = 60
  // the result is about 29.628, as in the table.
  return -std::log10(std::exp(-x) / x + expi(-x));
}

double e1641_b_beyond_table(double x) {
  return std::numbers::log10e * (1 + 2 / x);
}

const E698Table& e698_table() {
  static const E698Table table = make_e698_table();
  return table;
}

}  // namespace kinvera::numerics
