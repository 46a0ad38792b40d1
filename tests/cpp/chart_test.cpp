// The chart's numbers: tick label rounding and texts, tick values and positions, the data to
// pixel mapping and the mouse read-out. Expected values are worked out by hand from the rules
// of the chart or taken from the interpreter (noted where a case turns on its rounding).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "numerics/chart_geometry.hpp"
#include "numerics/number.hpp"

namespace kinvera::numerics {
namespace {

Number i(double v) {
  return Number::integer(v);
}
Number f(double v) {
  return Number::real(v);
}
Number f64(double v) {
  return Number::float64(v);
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(TickLabel, RoundsByMagnitudeAndSign) {
  struct Case {
    Number value;
    const char* label;
  };
  const Case cases[] = {
      {f(150.7), "150"},
      {f(100.5), "100"},
      {f(100.0), "100.0"},
      {f(-150.25), "-150.2"},  // exact tie, to even
      {f(12.345), "12.3"},
      {f(10.05), "10.1"},  // the float lies above the tie
      {f(10.0), "10.0"},
      {f(0.125), "0.12"},
      {f(0.375), "0.38"},
      {f(0.1), "0.1"},
      {f(-0.1), "-0.1"},
      {f(-0.05), "-0.05"},
      {f(-0.004), "-0.0"},
      {f(0.05), "0.05"},
      {f(0.000123456), "0.00012"},
      {f(0.000012), "1e-05"},
      {f(0.000004), "0.0"},
      {f(0.0), "0.0"},
      {f(-0.0), "-0.0"},
      {f(kNaN), "nan"},
      {f(-kInf), "-inf"},
      {i(5), "5"},
      {i(-250), "-250"},
      {f(-512.3), "-512.3"},
      {f(1e20), "100000000000000000000"},
      // The array library rounds value × 10 instead: 10.05 × 10 is 100.5, a tie, to even.
      {f64(10.05), "10.0"},
      {f64(0.125), "0.12"},
      {f64(150.7), "150"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tick_label(c.value), c.label) << text(c.value);
  }
  EXPECT_EQ(tick_rounding(f(150.7)).kind, Number::Kind::Int);
  EXPECT_EQ(tick_rounding(f64(12.345)).kind, Number::Kind::Float64);
  EXPECT_THROW(tick_rounding(f(kInf)), std::overflow_error);
}

TEST(Number, PromotesAndDividesAsTheInterpreter) {
  EXPECT_EQ(text(i(75) * i(1)), "75");
  EXPECT_EQ(text(i(300) / i(5)), "60.0");
  EXPECT_EQ((i(2) * f64(0.5)).kind, Number::Kind::Float64);
  EXPECT_EQ((f(2) + i(1)).kind, Number::Kind::Float);
  EXPECT_EQ(text(i(0) * i(-3)), "0");  // a whole zero has no sign
  EXPECT_THROW(i(1) / i(0), ZeroDivision);
  EXPECT_THROW(f(1) / i(0), ZeroDivision);
  EXPECT_EQ((f64(1) / i(0)).value, kInf);  // float64 division gives inf
  EXPECT_TRUE(std::isnan((f64(0) / f(0)).value));
}

// Labels of an axis from the bottom (y) or the left (x) end, as the main chart writes them.
std::vector<std::string> y_labels(const AxisRange& range, Number factor) {
  std::vector<std::string> labels{tick_label(range.low * factor)};
  const Number step = tick_step(range);
  for (long k = 1; k < tick_count(range); ++k)
    labels.push_back(tick_label(y_tick_value(range, step, k) * factor));
  labels.push_back(tick_label(range.high * factor));
  return labels;
}
std::vector<std::string> x_labels(const AxisRange& range, Number factor) {
  std::vector<std::string> inner;
  const Number step = tick_step(range);
  for (long k = 1; k < tick_count(range); ++k)
    inner.insert(inner.begin(), tick_label(x_tick_value(range, step, k) * factor));
  inner.insert(inner.begin(), tick_label(range.low * factor));
  inner.push_back(tick_label(range.high * factor));
  return inner;
}
using Labels = std::vector<std::string>;

TEST(AxisLabels, FollowTheRoundedStep) {
  EXPECT_EQ(y_labels({i(75), i(100), i(5)}, i(1)),
            (Labels{"75", "80.0", "85.0", "90.0", "95.0", "100"}));
  EXPECT_EQ(x_labels({i(250), i(550), i(5)}, i(1)),
            (Labels{"250", "310", "370", "430", "490", "550"}));
  EXPECT_EQ(y_labels({i(0), i(1), i(3)}, i(1)), (Labels{"0", "0.33", "0.66", "1"}));
  EXPECT_EQ(y_labels({i(0), i(1), i(1)}, i(1)), (Labels{"0", "1"}));
  // Method views: 1000/T in units of 1e-5 with factor 0.01; the x ticks count from the right.
  EXPECT_EQ(x_labels({f(154.78), f(165.43), i(5)}, f(0.01)),
            (Labels{"1.55", "1.57", "1.59", "1.61", "1.63", "1.65"}));
  EXPECT_EQ(y_labels({i(0), f(230103.0), i(5)}, f(0.00001)),
            (Labels{"0.0", "0.46", "0.92", "1.38", "1.84", "2.3"}));
}

TEST(AxisLabels, DivisionCountErrors) {
  EXPECT_THROW(tick_step({i(75), i(100), i(0)}), ZeroDivision);
  EXPECT_THROW(tick_step({f(75), i(100), f(0)}), ZeroDivision);
  EXPECT_EQ(tick_step({f64(75), f64(100), i(0)}).value, kInf);
  EXPECT_THROW(tick_count({i(75), i(100), f(5)}), std::invalid_argument);
}

TEST(SecondaryAxis, TickPositionsAndLabels) {
  // Font size 16: margin 160 on a box 598 high.
  const int axis_y = 598 - 160;
  std::vector<int> ticks;
  for (long k = 0; k < 8; ++k) ticks.push_back(secondary_tick(axis_y, k, 8));
  EXPECT_EQ(ticks, (std::vector<int>{437, 383, 328, 273, 218, 164, 109, 54}));

  struct Case {
    AxisRange range;
    Number factor;
    Labels labels;  // bottom tick up, then the top label
  };
  const Case cases[] = {
      {{i(0), i(2), i(8)}, i(1), {"0.0", "0.25", "0.5", "0.75", "1.0", "1.25", "1.5", "1.75", "2"}},
      {{f(200), f(1800), i(8)},
       f(0.001),
       {"0.2", "0.4", "0.6", "0.8", "1.0", "1.2", "1.4", "1.6", "1.8"}},
      {{f(0), f(20), i(8)},
       f(0.001),
       {"0.0", "0.0", "0.01", "0.01", "0.01", "0.01", "0.01", "0.02", "0.02"}},
      {{f(-512.3), f(35.7), i(8)},
       f(0.001),
       {"-0.51", "-0.44", "-0.38", "-0.31", "-0.24", "-0.17", "-0.1", "-0.03", "0.04"}},
  };
  for (const Case& c : cases) {
    Labels labels;
    const Number step = tick_step(c.range);
    for (long k = 0; k < tick_count(c.range); ++k)
      labels.push_back(secondary_tick_label(y_tick_value(c.range, step, k) * c.factor));
    labels.push_back(secondary_top_label(c.range.high * c.factor));
    EXPECT_EQ(labels, c.labels) << text(c.range.low);
  }
}

// The first tick of every pixel, as a loop over all ticks finds them.
std::vector<std::pair<long, int>> first_of_each_pixel(long first, long n, auto pixel_of) {
  std::vector<std::pair<long, int>> ticks;
  for (long k = first; k < n; ++k) {
    if (ticks.empty() || ticks.back().second != pixel_of(k)) ticks.emplace_back(k, pixel_of(k));
  }
  return ticks;
}

TEST(Ticks, OneTickAPixelAsTheLoopOverAllTicksDraws) {
  const ChartFrame frame{797, 598, 160};
  const int axis_y = frame.axis_y();
  for (const long n : {1L, 5L, 8L, 437L, 438L, 439L, 1000L, 123457L}) {
    const auto y = [&](long k) { return frame.y_tick(k, n); };
    const auto x = [&](long k) { return frame.x_tick(k, n); };
    const auto secondary = [&](long k) { return secondary_tick(axis_y, k, n); };
    for (const auto& [first, pixel_of] :
         {std::pair{1L, std::function<int(long)>(y)}, std::pair{1L, std::function<int(long)>(x)},
          std::pair{0L, std::function<int(long)>(secondary)}}) {
      std::vector<std::pair<long, int>> visited;
      for_each_tick_pixel(first, n, pixel_of, [&](long k, int p) { visited.emplace_back(k, p); });
      EXPECT_EQ(visited, first_of_each_pixel(first, n, pixel_of)) << n;
    }
  }
  // 2^31 divisions of the y axis: one tick for each of its 438 pixels, each found in a search of
  // a few dozen steps (twice the logarithm of the ticks a pixel holds).
  long asked = 0, drawn = 0;
  const long n = 1L << 31;
  for_each_tick_pixel(
      1, n, [&](long k) { return ++asked, frame.y_tick(k, n); }, [&](long, int) { ++drawn; });
  EXPECT_EQ(drawn, axis_y);
  EXPECT_LT(asked, 64 * axis_y);
}

TEST(ChartFrame, MapsRangeEndsToAxesAndDropsOutsiders) {
  const ChartFrame frame{797, 598, 160};
  EXPECT_EQ(frame.map_x(250, 250, 550), 160);  // on the y-axis line
  EXPECT_EQ(frame.map_x(550, 250, 550), 797);  // one pixel right of the last column
  EXPECT_EQ(frame.map_y(75, 75, 100), 438);    // on the x-axis line
  EXPECT_EQ(frame.map_y(100, 75, 100), 0);
  EXPECT_EQ(frame.map_x(400, 250, 550), 160 + 637 * 150 / 300);
  EXPECT_EQ(frame.map_y(1, 0, 2), 438 / 2);  // the secondary range [0, 2, 8]
  EXPECT_EQ(frame.map_x(249.999, 250, 550), -1);
  EXPECT_EQ(frame.map_y(kNaN, 75, 100), -1);
  EXPECT_EQ(frame.map_x(300, 550, 250), -1);  // reversed ends keep nothing
  EXPECT_THROW(frame.map_x(5, 5, 5), ZeroDivision);
  EXPECT_EQ(frame.map_x(6, 5, 5), -1);  // equal ends fail only for a point on them

  // Six x values against four y values: the shorter list decides; (260, NaN) and (700, 90) drop.
  const std::vector<double> xs{250, 260, 700, 400, 550, 300};
  const std::vector<double> ys{75, kNaN, 90, 100};
  EXPECT_EQ(kept_points(frame, xs, ys, 250, 550, 75, 100),
            (std::vector<Pixel>{{160, 438}, {478, 0}}));
}

TEST(ChartFrame, AuxiliaryLinesTakeTheRatioFirst) {
  // 100·1.17/3 is 39.0 while 100·(1.17/3) is 38.99999999999999: a pixel apart.
  const ChartFrame frame{110, 110, 10};
  EXPECT_EQ(frame.map_x(1.17, 0, 3), 49);
  EXPECT_EQ(frame.aux_line_x(1.17, 0, 3), 48);
  EXPECT_EQ(frame.aux_line_y(0, 0, 3), 100);  // the low end on the x-axis line
}

TEST(ChartFrame, MergingKeepsThePolyline) {
  const std::vector<Pixel> points{{1, 1}, {1, 1}, {2, 1}, {2, 1}, {2, 1}, {1, 1}, {3, 4}};
  EXPECT_EQ(without_repeats(points), (std::vector<Pixel>{{1, 1}, {2, 1}, {1, 1}, {3, 4}}));
  EXPECT_TRUE(without_repeats({}).empty());
}

TEST(ReadOut, InvertsThePrimaryMapping) {
  const ReadOutAxes axes{i(55), i(250), i(550), i(75), i(100), i(1), i(1)};
  ReadOutAxes painted = axes;
  painted.scale = i(80);
  struct Case {
    const ReadOutAxes* axes;
    int x, y;
    std::optional<std::string> caption;
  };
  const Case cases[] = {
      {&axes, 110, 488, std::nullopt},  // on the margin: 110 is not greater than 110
      {&axes, 111, 487, "x:250.44     y: 75.05   "},
      {&axes, 796, 0, "x:549.56     y: 100.0   "},
      {&painted, 478, 120, "x:399.76     y: 93.15   "},
      {&painted, 160, 100, std::nullopt},
      {&painted, 161, 437, "x:250.47     y: 75.06   "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_out_caption(*c.axes, 797, 598, c.x, c.y), c.caption) << c.x << "," << c.y;
  }
  const ReadOutAxes scaled{i(80), i(149), i(171), i(-12), i(-9), f(0.01), i(1)};
  EXPECT_EQ(read_out_caption(scaled, 797, 598, 300, 200), "x:1.54     y: -10.37   ");
  // A box no larger than the margin has no plot area: nothing, and no division by zero.
  EXPECT_EQ(read_out_caption(axes, 110, 598, 120, 100), std::nullopt);
  EXPECT_EQ(read_out_caption(axes, 797, 110, 300, 0), std::nullopt);
}

TEST(ChartFrame, ShrunkLabelSizeAndPixelErrors) {
  EXPECT_EQ(shrunk_font_size(45, 5), 4);  // int(45/5/2)
  EXPECT_EQ(shrunk_font_size(7, 4), 0);
  EXPECT_THROW(to_pixel(kInf), std::overflow_error);
  EXPECT_THROW(to_pixel(kNaN), std::domain_error);
  EXPECT_EQ(to_pixel(-1.7), -1);  // toward zero, not the floor
}

TEST(ChartFrame, ValuesAtTheEdgesOfIntGiveAPixelOrAnError) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const ReadOutAxes axes{i(55), i(250), i(550), i(75), i(100), i(1), i(1)};
  for (const int at : {kMin, kMax}) {  // the pointer anywhere the interpreter can put it
    EXPECT_EQ(read_out_caption(axes, 797, 598, at, at), std::nullopt) << at;
    EXPECT_EQ(read_out_caption(axes, kMax, kMax, at, at), std::nullopt) << at;
  }
  EXPECT_EQ(read_out_caption(axes, kMax, kMax, kMax, 0), "x:550.0     y: 100.0   ");
  EXPECT_EQ(read_out_caption(axes, 797, 598, 300, kMin), "x:332.97     y: 110014631.15   ");

  EXPECT_EQ(chart_scale(11), 55);
  EXPECT_EQ(chart_scale(-3), -15);
  for (const long long size : {100'000'000LL, -100'000'000LL, 1LL << 40}) {
    EXPECT_THROW(chart_scale(size), std::overflow_error) << size;
  }
  // A box as large as int holds, with a margin of either sign: pixels or an overflow_error.
  const ChartFrame wide{kMax, kMax, 110};
  EXPECT_EQ(wide.axis_y(), kMax - 110);
  EXPECT_EQ(wide.map_y(75, 75, 100), kMax - 110);
  EXPECT_EQ(wide.x_tick(1, 5), kMax - static_cast<int>((kMax - 110.0) / 5));
  const ChartFrame negative{kMax, kMax, chart_scale(-5'000'000) * 2};
  EXPECT_THROW(negative.axis_y(), std::overflow_error);
  EXPECT_THROW(negative.map_y(75, 75, 100), std::overflow_error);
  EXPECT_THROW(negative.y_tick(1, 5), std::overflow_error);
  EXPECT_THROW(secondary_tick(kMax, -1, 1), std::overflow_error);
  EXPECT_THROW(to_pixel(static_cast<long long>(kMax) + 1), std::overflow_error);
  EXPECT_EQ(to_pixel(static_cast<long long>(kMin)), kMin);
}

}  // namespace
}  // namespace kinvera::numerics
