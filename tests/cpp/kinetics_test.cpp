// The numeric pieces of the kinetic methods. Expected values come from mpmath at 30 digits, from
// closed forms, or from the tool's older search (iso_temperature.hpp) as an independent scan.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "kinetics/means.hpp"
#include "numerics/astm_tables.hpp"
#include "numerics/conversion.hpp"
#include "numerics/correction.hpp"
#include "numerics/exponential_integral.hpp"
#include "numerics/first_order.hpp"
#include "numerics/iso_temperature.hpp"
#include "numerics/level_search.hpp"

namespace kinvera {
namespace {

using namespace numerics;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ExponentialIntegral, AgreesWithThirtyDigitValues) {
  struct Case {
    double x, ei;
  };
  // mpmath.ei(x) at 30 digits.
  const Case cases[] = {{-0.001, -6.3315393641361493112},    {-0.7, -0.37376884323350917577},
                        {-1, -0.21938393439552027368},       {-3.5, -0.0069701398575483929193},
                        {-12, -4.7510818246724939326e-7},    {-30, -3.0215520106888125448e-15},
                        {-60, -1.4358675656812567884e-28},   {-150, -4.7519249065601627373e-68},
                        {-600, -4.4099897945098379716e-264}, {0.3, -0.30266853926582593442},
                        {2, 4.9542343560018901634},          {25, 3005950906.5255486898},
                        {45, 794391603570445377.15},         {120, 1.0960290621580310706e+50}};
  for (const Case& c : cases) EXPECT_NEAR(expi(c.x) / c.ei, 1.0, 2e-15) << "x = " << c.x;
  EXPECT_EQ(expi(0), -kInf);
  EXPECT_EQ(expi(-kInf), 0.0);
  EXPECT_TRUE(std::isnan(expi(kNaN)));
}

TEST(FirstOrder, TemperatureIntegralIsTheArrheniusIntegral) {
  struct Case {
    double T, E, integral;  // ∫_0^T exp(−E/(R·u)) du by mpmath quadrature
  };
  const Case cases[] = {{650, 150e3, 1.9305047128196799724e-11},
                        {400, 80e3, 5.4960234573628629119e-10},
                        {900, 300e3, 8.2856498975178691833e-17}};
  for (const Case& c : cases) {
    EXPECT_NEAR(temperature_integral(c.T, c.E) / c.integral, 1.0, 1e-12) << c.T;
  }
}

TEST(FirstOrder, RungeKuttaStepsFollowTheClosedForm) {
  // Marching the rate law in small steps from the closed-form conversion at 600 K lands on the
  // closed form at 700 K; and the closed-form rate is the rate law at the closed-form conversion.
  const double E = 150e3, A = 1e11, beta = 10;
  double alpha = closed_form_conversion(600, E, A, beta);
  const int steps = 400;
  for (int i = 0; i < steps; ++i) alpha = runge_kutta_step(alpha, 0.25, E, A, 600 + 0.25 * i, beta);
  EXPECT_NEAR(alpha, closed_form_conversion(700, E, A, beta), 1e-9);
  for (double T : {620.0, 660.0, 690.0}) {
    EXPECT_NEAR(closed_form_rate(T, E, A, beta),
                first_order_rate(T, closed_form_conversion(T, E, A, beta), E, A, beta), 1e-15);
  }
  EXPECT_EQ(closed_form_conversion(650, E, 0, beta), 0.0);  // A = 0: nothing decomposes
}

TEST(AstmTables, FunctionsBehindTheE1641TableMeetItAtItsEnd) {
  const E1641Table& table = e1641_table();
  EXPECT_EQ(table.x.front(), 8);
  EXPECT_EQ(table.x.back(), kE1641TableEnd);
  EXPECT_NEAR(e1641_a_beyond_table(60), table.a.back(), 2e-4);
  EXPECT_NEAR(e1641_b_beyond_table(60), table.b.back(), 2e-4);
  // The table is rounded from the same functions all along its length.
  for (int i = 0; i < kE1641TableSize; i += 13) {
    EXPECT_NEAR(e1641_a_beyond_table(table.x[i]), table.a[i], 3e-3) << table.x[i];
  }
  // Far above the table b tends to log10(e) and stays positive: 0.4471 at 68.
  EXPECT_NEAR(e1641_b_beyond_table(68), 0.44707, 1e-5);
  EXPECT_NEAR(e1641_b_beyond_table(1e6), 0.4342953, 1e-7);
}

TEST(AstmTables, E698TableRoundsTiesToEven) {
  const E698Table& table = e698_table();
  struct Row {
    int x;
    double D;
  };
  for (const Row& row : {Row{5, 1.4}, Row{6, 1.3333}, Row{7, 1.2857}, Row{12, 1.1667}, Row{20, 1.1},
                         Row{64, 1.0312}, Row{74, 1.027}}) {
    EXPECT_EQ(table.x[row.x - 5], row.x);
    EXPECT_EQ(table.D[row.x - 5], row.D) << row.x;
  }
}

TEST(Correction, SettlesOrSaysWhyNot) {
  // Settles at once: the first correction lies inside the band, ends included.
  Settled s = settle_within_one_percent(
      100e3, [](double E) { return E * 1.01; }, "M");
  EXPECT_EQ(s.passes, 1);
  EXPECT_EQ(s.estimate, 100e3);
  EXPECT_EQ(s.corrected, 100e3 * 1.01);
  // A contraction towards 150 kJ/mol: the result and the value it was made from.
  s = settle_within_one_percent(
      80e3, [](double E) { return 150e3 + (E - 150e3) / 2; }, "M");
  EXPECT_NEAR(s.corrected, 150e3, 0.02 * 150e3);
  EXPECT_NEAR(s.corrected / s.estimate, 1.0, 0.01);
  EXPECT_GT(s.passes, 2);

  struct Bad {
    double first;
    double (*correct)(double);
    const char* says;
  };
  const Bad bad[] = {
      {-5e3, [](double E) { return E; }, "first estimate of the activation energy is -5.0 kJ/mol"},
      {kNaN, [](double E) { return E; }, "first estimate of the activation energy is nan"},
      {90e3, [](double) { return -1e3; }, "gave -1.0 kJ/mol, not a positive number"},
      {90e3, [](double) { return kInf; }, "gave inf kJ/mol"},
      {90e3, [](double E) { return E * 1.5; }, "did not settle within 1 % after 100 corrections"},
  };
  for (const Bad& b : bad) {
    try {
      settle_within_one_percent(b.first, b.correct, "ASTM E698");
      ADD_FAILURE() << b.says;
    } catch (const std::invalid_argument& error) {
      const std::string text = error.what();
      EXPECT_EQ(text.rfind("ASTM E698: ", 0), 0u) << text;
      EXPECT_NE(text.find(b.says), std::string::npos) << text;
    }
  }
}

// The plain scan: every grid value, the first of the least squared differences.
void expect_plain_scan(const PiecewiseCubic& curve, const Grid& grid,
                       const std::vector<double>& levels, const std::string& what) {
  const std::vector<double> values = curve.at_sorted(grid.values());
  const LevelSearch search(curve, grid);
  for (double level : levels) {
    const size_t expected = first_least_squared_difference(values, level);
    EXPECT_EQ(search.first_least(level), expected) << what << ", level " << level;
    EXPECT_EQ(first_least_on_grid(curve, grid, level), expected) << what << ", level " << level;
  }
}

// Straight pieces through the values at the knots 0, 1, 2, …
PiecewiseCubic polyline(const std::vector<double>& values) {
  PiecewiseCubic curve;
  for (size_t k = 0; k < values.size(); ++k) curve.x.push_back(static_cast<double>(k));
  for (size_t k = 0; k + 1 < values.size(); ++k) {
    curve.coeff.push_back({0, 0, values[k + 1] - values[k], values[k]});
  }
  return curve;
}

TEST(LevelSearch, FindsWhatThePlainScanFinds) {
  std::vector<double> levels;
  for (double level = -1.3; level < 1.6; level += 0.0137) levels.push_back(level);
  levels.push_back(0.5);

  // Curves that cross the levels many times, with a plateau (ties: the first point wins) and
  // noise, on grids through the knots, finer and coarser than them.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> noise(-0.02, 0.02);
  for (int shape = 0; shape < 3; ++shape) {
    std::vector<double> values(5000 + 37 * shape);
    for (size_t k = 0; k < values.size(); ++k) {
      const double x = static_cast<double>(k) / values.size();
      values[k] = x + 0.3 * std::sin(40 * x + shape) + (shape == 2 ? noise(random) : 0);
      if (k > 1000 && k < 1400) values[k] = 0.5;
    }
    const PiecewiseCubic curve = polyline(values);
    const double end = static_cast<double>(values.size() - 1);
    for (const Grid& grid : {Grid{0, end, static_cast<int>(values.size())}, Grid{0, end, 100000},
                             Grid{-20, end + 20, 700}}) {
      expect_plain_scan(curve, grid, levels, "polyline " + std::to_string(shape));
    }
  }

  // Splines through noisy rate-like curves, on grids reaching past the last knot.
  std::normal_distribution<double> wobble(0, 1e-3);
  for (int n : {40, 400, 2000}) {
    PiecewiseCubic curve;
    for (int i = 0; i < n; ++i) curve.x.push_back(300 + 500.0 * i / (n - 1));
    for (int i = 0; i + 1 < n; ++i) {
      const double x = curve.x[static_cast<size_t>(i)];
      const double y = -std::exp(-std::pow((x - 600) / 40, 2)) + wobble(random);
      curve.coeff.push_back({wobble(random) * 1e-4, wobble(random) * 1e-3, wobble(random), y});
    }
    for (const Grid& grid : {Grid{300, 850, 100000}, Grid{600, 800, 100000}, Grid{300, 600, 777},
                             Grid{450, 450, 99}, Grid{800, 300, 5000}}) {
      expect_plain_scan(curve, grid, {-0.5, -0.25, -1.2, 0.0, 0.3, kInf, kNaN},
                        std::to_string(n) + " knots, grid from " + std::to_string(grid.lower));
    }
  }

  // A cubic wave with extrapolation at both ends, and one with an undefined piece.
  PiecewiseCubic wave{{0.0, 1.0, 2.5, 4.0},
                      {{{1, -2, 0.5, 0}}, {{-1, 1, 0.2, 0.3}}, {{0.5, -1, 0, 0.9}}}};
  expect_plain_scan(wave, Grid{-0.5, 4.5, 20001}, {-0.3, 0.0, 0.3, 0.31, 0.9, 2.0}, "wave");
  EXPECT_EQ(first_least_on_grid(wave, Grid{1.0, 1.0, 5}, 0.3), 0u);  // one point, five times
  wave.coeff[2][1] = kNaN;
  expect_plain_scan(wave, Grid{-0.5, 4.5, 20001}, {0.3, 2.0}, "wave with a NaN piece");
}

TEST(Conversion, FromMassAndRates) {
  const std::vector<double> G = {100, 90, 70, 60, 60};
  EXPECT_EQ(conversion_from_mass(G), (std::vector<double>{0, 0.25, 0.75, 1, 1}));
  const std::vector<double> e1641 = conversion_from_mass_e1641(G);
  for (size_t k = 0; k < G.size(); ++k) EXPECT_NEAR(e1641[k], conversion_from_mass(G)[k], 1e-15);

  const std::vector<double> T = {300, 301, 303, 304, 306};
  EXPECT_EQ(difference_quotients(G, T), (std::vector<double>{-10, -10, -10, 0}));
  // The first of equal least values; a NaN wins as numpy's argmin has it.
  EXPECT_EQ(first_minimum(std::vector<double>{-0.1, -0.5, -0.5, -0.2}), 1u);
  EXPECT_EQ(first_minimum(std::vector<double>{-0.1, -0.5, kNaN, -9}), 2u);
  EXPECT_EQ(first_minimum(std::vector<double>{-0.1, -0.5, -kInf, -9}), 2u);
}

TEST(KineticMeans, LeaveOutAFifthOfInvalidEntriesAtMost) {
  struct Case {
    std::vector<double> E, log_A;
    double mean_E, mean_log_A;  // NaN: expected NaN
    size_t valid;
  };
  const Case cases[] = {
      {{100, 200, 300}, {10, 11, 12}, 200, 11, 3},
      // one of five invalid: over the valid four
      {{100, 200, 300, 400, 500}, {10, 11, kNaN, 13, 14}, 300, 12, 4},
      // a finite log A beside an infinite E is no valid entry either
      {{100, 200, kInf, 400, 500}, {10, 11, 12, 13, 14}, 300, 12, 4},
      // two of five invalid: the plain means, as they stand
      {{100, 200, 300, 400, 500}, {10, -kInf, kNaN, 13, 14}, 300, kNaN, 3},
      {{100, 200, 300, 400, 500}, {10, 11, -kInf, -kInf, 14}, 300, -kInf, 3},
      {{}, {}, kNaN, kNaN, 0},
      {{kNaN}, {1}, kNaN, 1, 0},  // all invalid: plain means
  };
  for (const Case& c : cases) {
    const kinetics::KineticMeans means = kinetics::kinetic_means(c.E, c.log_A);
    EXPECT_EQ(means.valid, c.valid);
    EXPECT_EQ(means.count, c.E.size());
    for (auto [got, want] : {std::pair{means.E, c.mean_E}, std::pair{means.log_A, c.mean_log_A}}) {
      if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << got;
      } else {
        EXPECT_DOUBLE_EQ(got, want);
      }
    }
  }
}

}  // namespace
}  // namespace kinvera
