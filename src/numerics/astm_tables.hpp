// The tables of the ASTM methods, by x = E/(R·T).
//
// ASTM E1641 (Ozawa/Flynn/Wall with the standard's numerical-integration constants): for x = 8 …
// 60 the constants a and b of log10 β = a − b·E/(R·T) + const. They come from the temperature
// integral, a = −log10(e^{−x}/x + Ei(−x)) and b = log10(e)·(1 + 2/x) to first order, and beyond
// the table those functions themselves are used: the splines through the table run away there.
//
// ASTM E698: D(x) = 1 + 2/x, rounded to four decimals, for x = 5 … 74.
#pragma once

#include <array>

namespace kinvera::numerics {

inline constexpr int kE1641TableSize = 53;
inline constexpr double kE1641TableEnd = 60;  // last x of the table

struct E1641Table {
  std::array<double, kE1641TableSize> x;  // 8, 9, …, 60
  std::array<double, kE1641TableSize> a;
  std::array<double, kE1641TableSize> b;
};
const E1641Table& e1641_table();

// The functions the E1641 table is made from, for x above the table.
double e1641_a_beyond_table(double x);
double e1641_b_beyond_table(double x);

inline constexpr int kE698TableSize = 70;
struct E698Table {
  std::array<double, kE698TableSize> x;  // 5, 6, …, 74
  std::array<double, kE698TableSize> D;  // round(1 + 2/x, 4), ties to even
};
const E698Table& e698_table();

}  // namespace kinvera::numerics
