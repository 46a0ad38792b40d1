// The numeric rules of the chart views: ranges, margins, log time, rising points, scaling.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "views/curve_ops.hpp"
#include "views/ranges.hpp"

namespace kinvera::views {
namespace {

using Series = std::vector<std::vector<double>>;

// The margin is a fixed 2 units on each side, whatever the span: x from 1 to 7 becomes -1 to 9.
// Each axis is bounded on its own, so x and y may hold different numbers of series.
TEST(ViewRanges, PaddedExtremesOverAllFiles) {
  const Series x = {{3, 1}, {7}};
  const AxisBounds b = padded_bounds(x, Series{{0, 100}});
  EXPECT_EQ(b.x.low, -1);
  EXPECT_EQ(b.x.high, 9);
  EXPECT_EQ(b.y.low, -2);
  EXPECT_EQ(b.y.high, 102);
  // Three runs from 303.15 K to 1073.15 K and 75.3 % to 100 %: [301, 1075] and [73, 102].
  const AxisBounds run = padded_bounds(Series{{303.15, 500}, {700, 1073.15}, {400}},
                                       Series{{100, 80}, {75.3, 90}, {99}});
  EXPECT_EQ(whole(run.x.low), 301);
  EXPECT_EQ(whole(run.x.high), 1075);
  EXPECT_EQ(whole(run.y.low), 73);
  EXPECT_EQ(whole(run.y.high), 102);
}

// The expected values are those of a running minimum and maximum seeded with the first value.
// Comparisons with NaN are false, so a later NaN changes nothing, while a leading one stays to the
// end.
TEST(ViewRanges, NotANumberIsPassedOverUnlessFirst) {
  const Series later = {{2, NAN, 5}, {1}};
  EXPECT_EQ(extremes(later).low, 1);
  EXPECT_EQ(extremes(later).high, 5);
  const Series first = {{NAN, 2, 5}};
  EXPECT_TRUE(std::isnan(extremes(first).low));
  EXPECT_TRUE(std::isnan(extremes(first).high));
  EXPECT_THROW(extremes(Series{}), std::invalid_argument);
  // Series that are present but empty count as no data, just like an empty list.
  EXPECT_THROW(extremes(Series{{}, {}}), std::invalid_argument);
}

TEST(ViewRanges, WholeCutsTowardZeroAndOutwardWidens) {
  struct Case {
    double value;
    long long cut;
    double floor, ceil;
  };
  // The negative rows tell the two roundings apart: -1.7 is cut to -1, while outward gives -2 and
  // -1. For 4.0 all of them agree.
  for (const Case& c : {Case{2.9, 2, 2, 3}, Case{-1.7, -1, -2, -1}, Case{-1.301, -1, -2, -1},
                        Case{1.778, 1, 1, 2}, Case{4.0, 4, 4, 4}}) {
    EXPECT_EQ(whole(c.value), c.cut) << c.value;
    EXPECT_EQ(outward({c.value, c.value}).low, c.floor) << c.value;
    EXPECT_EQ(outward({c.value, c.value}).high, c.ceil) << c.value;
  }
  EXPECT_THROW(whole(INFINITY), std::invalid_argument);
  EXPECT_THROW(whole(NAN), std::invalid_argument);
  // Finite ends beyond what the chart holds (a run of 1e300 °C) are refused, never cast.
  EXPECT_EQ(whole(9007199254740992.0), 9007199254740992LL);
  // The limit is 2^53, and this is the very next double above it, since doubles there are 2 apart.
  EXPECT_THROW(whole(9007199254740994.0), numerics::OutOfRange);
  EXPECT_THROW(whole(-3e301), numerics::OutOfRange);
}

TEST(CurveOps, LogTimeLeavesOutTimesAtOrBelowZero) {
  const std::vector<double> t = {0, 0.05, -1, 1, 60};
  const std::vector<double> y = {100, 99, 98, 97, 75};
  // A dropped time takes its y along, so 100 and 98 disappear with 0 and -1 and the pairs stay
  // aligned. The logarithm is base 10: 0.05 gives about -1.301 and 1 gives 0.
  const Points p = log_time_points(t, y);
  ASSERT_EQ(p.x.size(), 3u);
  EXPECT_NEAR(p.x[0], -1.3010299956639813, 1e-15);
  EXPECT_EQ(p.x[1], 0);
  EXPECT_NEAR(p.x[2], 1.7781512503836436, 1e-15);
  EXPECT_EQ(p.y, (std::vector<double>{99, 97, 75}));
  // The ranges then take the whole reaction: [-2, 2] rather than the truncated [-1, 1].
  const Span r = outward(extremes(Series{p.x}));
  EXPECT_EQ(r.low, -2);
  EXPECT_EQ(r.high, 2);
}

TEST(CurveOps, RisingPointsDropRepeatsFallsAndGaps) {
  const std::vector<double> x = {300, 301, 301, 300.5, 302, NAN, 303, 304};
  const std::vector<double> y = {1, 2, 3, 4, 5, 6, NAN, 8};
  // The second 301 repeats, 300.5 falls back, and the next two points each have a NaN in x or y.
  // The first point of a repeated x is the one kept, so 301 pairs with 2.
  const Points p = rising_points(x, y);
  EXPECT_EQ(p.x, (std::vector<double>{300, 301, 302, 304}));
  EXPECT_EQ(p.y, (std::vector<double>{1, 2, 5, 8}));
  // A derivative of the kept points is finite everywhere.
  const Points d = difference_quotients(p);
  EXPECT_EQ(d.x, (std::vector<double>{300, 301, 302}));
  EXPECT_EQ(d.y, (std::vector<double>{1, 3, 1.5}));
}

TEST(CurveOps, ScaledStorageCutsTowardZero) {
  // 1.30103 has no exact double and the product lands just below 130103, so cutting gives 130102
  // where rounding would give 130103.
  EXPECT_EQ(scaled_whole(1.30103, 100000), 130102);
  EXPECT_EQ(scaled_whole(-10.123456, 100000), -1012345);
  EXPECT_EQ(scaled_whole(0.4567, 1000), 456);
  EXPECT_EQ(scaled_whole(-0.4567, 1000), -456);
  EXPECT_THROW(scaled_whole(INFINITY, 1000), std::invalid_argument);
  EXPECT_THROW(scaled_whole(1e300, 1000), numerics::OutOfRange);
  // Derivative extremes -0.5 and 0.1 and x extremes 300 and 800: [298, 802] and [-2500, 2100].
  const AxisBounds b = padded_bounds(Series{{300, 800}}, Series{{-0.5, 0.1}});
  EXPECT_EQ(whole(b.x.low), 298);
  EXPECT_EQ(whole(b.x.high), 802);
  // The margin is added before scaling: -0.5 - 2 = -2.5 becomes -2500. Scaling first would give
  // -502.
  EXPECT_EQ(whole(b.y.low * 1000), -2500);
  EXPECT_EQ(whole(b.y.high * 1000), 2100);
}

}  // namespace
}  // namespace kinvera::views
