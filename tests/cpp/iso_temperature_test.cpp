/*
 * Pins down by hand-checkable numbers the grid search for the temperature at which a curve reaches
 * a level, the moving average, and the number rounding and printing. The search cases build on
 * each other: grid values first, then the choice of the least squared difference among given
 * values, then both together on a curve that returns its own argument.
 */
#include "numerics/iso_temperature.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/moving_average.hpp"
#include "numerics/text.hpp"

namespace kinvera::numerics {
namespace {

// A piecewise cubic that is the straight line v = x on [0, 10] in two pieces.
PiecewiseCubic identity_line() {
  // Coefficients run from the cube down to the constant, in the distance from the piece's left
  // knot: at x = 7 the second piece gives 1·(7 − 5) + 5 = 7.
  return {{0.0, 5.0, 10.0}, {{{0, 0, 1, 0}}, {{0, 0, 1, 5}}}};
}

TEST(Grid, MatchesLinspaceAndEndsExactly) {
  const Grid grid{300.0, 900.0, 7};
  const auto values = grid.values();
  ASSERT_EQ(values.size(), 7u);
  EXPECT_EQ(values.front(), 300.0);
  // Seven points make six steps, so the step is 600 / 6 = 100.
  EXPECT_EQ(values[3], 3 * 100.0 + 300.0);
  EXPECT_EQ(values.back(), 900.0);
}

TEST(IsoTemperature, FirstLeastDifferenceWinsAndNaNCountsAsLeast) {
  const std::vector<double> tie = {3, 1, 5, 1, 0.5, 1.5};
  EXPECT_EQ(first_least_squared_difference(tie, 1.0), 1u);  // exact hits at 1 and 3: first
  EXPECT_EQ(first_least_squared_difference(tie, 1.0), 1u);
  const std::vector<double> symmetric = {0.0, 2.0};
  EXPECT_EQ(first_least_squared_difference(symmetric, 1.0), 0u);  // equal squares: lower one
  // Index 0 is an exact hit, yet the NaN after it wins.
  const std::vector<double> with_nan = {1.0, NAN, 1.0};
  EXPECT_EQ(first_least_squared_difference(with_nan, 1.0), 1u);
}

TEST(IsoTemperature, GlobalOverTheGridAndClampedToItsEnds) {
  const PiecewiseCubic line = identity_line();
  EXPECT_DOUBLE_EQ(find_iso_temperature(line, 4.0, Grid{0, 10, 11}), 4.0);
  // The answer is a grid point, with no interpolation: 0.2² at 4 beats 0.8² at 5.
  EXPECT_DOUBLE_EQ(find_iso_temperature(line, 4.2, Grid{0, 10, 11}), 4.0);
  EXPECT_DOUBLE_EQ(find_iso_temperature(line, 42.0, Grid{0, 10, 11}), 10.0);  // not reached
  EXPECT_DOUBLE_EQ(find_iso_temperature(line, -3.0, Grid{2, 10, 9}), 2.0);
  // Outside the breakpoints the end pieces are extended.
  EXPECT_DOUBLE_EQ(line(12.0), 12.0);
  EXPECT_DOUBLE_EQ(line(-1.0), -1.0);
}

TEST(MovingAverage, EndsAreDrawnTowardZero) {
  std::vector<double> y(12);
  for (int i = 0; i < 12; ++i) y[static_cast<size_t>(i)] = i + 1;
  // Entry k sums y[k − 5] to y[k + 4] and still divides by 10 where the window overhangs: the
  // first is (1+2+3+4+5)/10 = 1.5, the last (7+…+12)/10 = 5.7.
  const std::vector<double> expected = {1.5, 2.1, 2.8, 3.6, 4.5, 5.5, 6.5, 7.5, 7.2, 6.8, 6.3, 5.7};
  const auto out = moving_average(y, 10);
  ASSERT_EQ(out.size(), expected.size());
  for (size_t k = 0; k < out.size(); ++k) EXPECT_NEAR(out[k], expected[k], 1e-12) << k;
  EXPECT_EQ(moving_average(y, 1), y);
  EXPECT_NEAR(moving_average(y, 3)[0], 3.0 / 3, 1e-15);
  // A window may not exceed the 12 values.
  EXPECT_THROW(moving_average(y, 13), std::invalid_argument);
  EXPECT_THROW(moving_average(y, 0), std::invalid_argument);
}

TEST(Text, RoundsAndPrintsLikeTheInterpreter) {
  struct Case {
    double value;
    const char* text;
  };
  // 0.0001 and 1e-05 lie on either side of the switch to exponent form; 1e16 is already past the
  // upper one.
  const Case cases[] = {{0.1, "0.1"},        {80.0, "80.0"},       {1e-05, "1e-05"},
                        {1.5e16, "1.5e+16"}, {123.456, "123.456"}, {-0.5, "-0.5"},
                        {1e16, "1e+16"},     {0.0001, "0.0001"},   {NAN, "nan"}};
  for (const Case& c : cases) EXPECT_EQ(float_text(c.value), c.text);
  EXPECT_EQ(round_to(2.675, 2), 2.67);  // the binary value lies below the tie
  EXPECT_EQ(round_to(0.125, 2), 0.12);  // an exact tie goes to even
  EXPECT_EQ(round_to(0.375, 2), 0.38);
  EXPECT_EQ(float_text(round_to(3 * 0.01, 2)), "0.03");
  EXPECT_EQ(float_text(round_to(10 * 0.01, 2)), "0.1");
}

}  // namespace
}  // namespace kinvera::numerics
