/*
 * Reduces test runs to the rows that heat steadily and refuses runs that cannot be analysed, with
 * errors that name the test file and the reason. heating_ramps leads the way: it checks the value
 * range over all runs together, then takes the ramp of each run and compares its row count with
 * what the analysis needs. A run that rises strictly passes unchanged; another one is filtered row
 * by row and gets a new heating rate. That rate is summed in numpy's order of additions, so that
 * it agrees to the last bit. The functions share no state.
 */
#include "data/heating_ramp.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "numerics/chart_reach.hpp"

namespace kinvera::data {
namespace {

// A run needs two rows for a heating rate; the rows kept of a run that does not rise strictly
// must be at least 10.
constexpr size_t kMinimumRows = 2;
constexpr size_t kMinimumKeptRows = 10;

// Looks for a neighbouring pair that does not rise, so equal values such as 300, 300 count as a
// failure. A NaN would slip through, as its comparisons are false; heating_ramp therefore calls
// require_finite first.
bool rises_strictly(const std::vector<double>& values) {
  return std::adjacent_find(values.begin(), values.end(), std::greater_equal<double>()) ==
         values.end();
}

[[noreturn]] void refuse(const std::string& file, const std::string& why) {
  throw std::invalid_argument(file + ": " + why);
}

std::string it_has(size_t rows) {
  return "it has " + std::to_string(rows) + (rows == 1 ? " row" : " rows");
}

// numpy's pairwise summation of a contiguous run of doubles: eight interleaved partial sums over
// blocks of up to 128 values, halves (on a multiple of eight) above that.
double pairwise_sum(std::span<const double> values) {
  const size_t n = values.size();
  if (n < 8) {
    double sum = 0.;
    for (const double v : values) sum += v;
    return sum;
  }
  // With 20 values, the first 16 go into the eight partial sums and the last 4 are added one by
  // one at the end.
  if (n <= 128) {
    std::array<double, 8> r;
    std::copy_n(values.begin(), 8, r.begin());
    size_t i = 8;
    for (; i < n - n % 8; i += 8) {
      for (size_t j = 0; j < 8; ++j) r[j] += values[i + j];
    }
    // The brackets are part of the result: floating-point addition is not associative, and another
    // grouping can change the last bits.
    double sum = ((r[0] + r[1]) + (r[2] + r[3])) + ((r[4] + r[5]) + (r[6] + r[7]));
    for (; i < n; ++i) sum += values[i];
    return sum;
  }
  size_t half = n / 2;
  // For 300 values the half of 150 is cut to 144, leaving 156, which is split again into 72 and
  // 84.
  half -= half % 8;
  return pairwise_sum(values.first(half)) + pairwise_sum(values.subspan(half));
}

// numpy's sum of a float64 array: the reduction takes its buffer of 8192 values at a time.
double numpy_sum(std::span<const double> values) {
  constexpr size_t kBuffer = 8192;
  double sum = 0.;
  // 10000 values are summed as a block of 8192 and one of 1808. One pairwise sum over the whole
  // array could differ in the last bits.
  for (size_t at = 0; at < values.size(); at += kBuffer) {
    sum += pairwise_sum(values.subspan(at, std::min(kBuffer, values.size() - at)));
  }
  return sum;
}

}  // namespace

void require_finite(const Run& run, const std::string& file) {
  for (const auto* column : {&run.T, &run.G, &run.t}) {
    const auto bad =
        std::find_if(column->begin(), column->end(), [](double v) { return !std::isfinite(v); });
    if (bad != column->end()) {
      refuse(file, run.origin.name(static_cast<size_t>(bad - column->begin())) +
                       " holds a value that is not a finite number");
    }
  }
}

void require_mass_loss(const Run& run, const std::string& file) {
  const auto [lowest, highest] = std::minmax_element(run.G.begin(), run.G.end());
  // An empty column is caught before the iterators are read. A constant mass fails the second
  // test, since max G − min G would be a zero divisor.
  if (lowest == run.G.end() || !(*highest > *lowest)) {
    refuse(file, "it loses no mass, so its conversion is not defined");
  }
}

void require_within_chart(std::span<const Run> runs) {
  struct Quantity {
    const char* title;  // as the axes title it
    std::vector<double> Run::*values;
  };
  for (const Quantity& quantity : {Quantity{"Temperature(K)", &Run::T},
                                   Quantity{"Mass(%)", &Run::G}, Quantity{"Time(min)", &Run::t}}) {
    // The inverted start values mark a quantity without finite values: lowest then stays above
    // highest.
    double lowest = INFINITY;
    double highest = -INFINITY;
    for (const Run& run : runs) {
      for (const double v : run.*quantity.values) {
        if (!std::isfinite(v)) continue;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
      }
    }
    if (lowest > highest) continue;  // no finite value
    // A mass from 0 to 100 is tested at -2 and 102.
    for (const auto& [end, extreme] : {std::pair{lowest - 2, lowest}, {highest + 2, highest}}) {
      if (numerics::fits_the_chart(end)) continue;
      for (size_t k = 0; k < runs.size(); ++k) {
        const std::vector<double>& values = runs[k].*quantity.values;
        // The extreme was copied from one of the runs, so exact comparison finds its holder, and
        // refuse leaves at the first one.
        if (std::find(values.begin(), values.end(), extreme) != values.end()) {
          refuse(test_file(runs[k], k), numerics::beyond_the_chart(quantity.title, extreme));
        }
      }
    }
  }
}

Run heating_ramp(const Run& run, const std::string& file) {
  const size_t n = run.size();
  // The checks build on each other: equal lengths allow one row index for all columns, finite
  // values make the comparisons meaningful, and the row count precedes any access to the first
  // row.
  if (run.G.size() != n || run.t.size() != n) refuse(file, "its columns differ in length");
  require_finite(run, file);
  if (n < kMinimumRows) {
    refuse(file, it_has(n) + "; at least " + std::to_string(kMinimumRows) + " are needed");
  }
  if (rises_strictly(run.T) && rises_strictly(run.t)) return run;

  const auto [lo, hi] = std::minmax_element(run.T.begin(), run.T.end());
  const double span = *hi - *lo;
  // The first row at or above a level: for 300 K to 1100 K the levels are 500 K and 900 K.
  auto first_at = [&](double fraction) {
    const double level = *lo + fraction * span;
    return static_cast<size_t>(
        std::find_if(run.T.begin(), run.T.end(), [&](double v) { return v >= level; }) -
        run.T.begin());
  };
  const size_t i = first_at(0.25);
  const size_t j = first_at(0.75);
  // Reaching 500 K at 20 min and 900 K at 60 min gives r = 10 K/min, so a kept step must heat by
  // at least 5 K/min.
  const double r = (run.T[j] - run.T[i]) / (run.t[j] - run.t[i]);
  // Written as a negation so that NaN is refused too: at constant temperature i and j are both 0
  // and r is 0/0.
  if (!(r > 0) || !std::isfinite(r)) {
    refuse(file, "its temperature does not rise with time between 25 % and 75 % of its range");
  }

  Run ramp;
  // Only the name is carried over. The origin stays at its default, because the ramp's rows no
  // longer match the rows of the file one to one.
  ramp.name = run.name;
  double max_T = run.T[0];
  double max_t = run.t[0];
  for (size_t k = 1; k < n; ++k) {
    const double dT = run.T[k] - run.T[k - 1];
    const double dt = run.t[k] - run.t[k - 1];
    if (run.T[k] > max_T && run.t[k] > max_t && dT >= r * dt / 2) {
      ramp.T.push_back(run.T[k]);
      ramp.G.push_back(run.G[k]);
      ramp.t.push_back(run.t[k]);
    }
    // Dropped rows raise the maxima as well: after a peak of 410 K and cooling to 400 K, rows
    // count again only above 410 K. Kept rows therefore rise strictly in both columns, and the
    // mean rate below never divides by zero.
    max_T = std::max(max_T, run.T[k]);
    max_t = std::max(max_t, run.t[k]);
  }
  if (ramp.size() < kMinimumKeptRows) {
    refuse(file, "only " + std::to_string(ramp.size()) + " of its rows heat steadily; at least " +
                     std::to_string(kMinimumKeptRows) + " are needed");
  }
  ramp.beta = mean_heating_rate(ramp.T, ramp.t);
  return ramp;
}

double mean_heating_rate(std::span<const double> T, std::span<const double> t) {
  // Averages the rates of the steps, not the overall slope: 300, 310, 350 K at 0, 1, 3 min give 10
  // and 20, hence 15 K/min and not 50/3.
  std::vector<double> rates(T.size() - 1);
  for (size_t k = 0; k < rates.size(); ++k) rates[k] = (T[k + 1] - T[k]) / (t[k + 1] - t[k]);
  return numpy_sum(rates) / static_cast<double>(rates.size());
}

std::string test_file(const Run& run, size_t index) {
  const std::string file = "test file " + std::to_string(index + 1);
  return run.name.empty() ? file : file + " (" + run.name + ")";
}

void require_rows(const Run& run, size_t index, size_t used, const char* kept,
                  const RowNeed& need) {
  if (used >= need.rows) return;
  std::string has = it_has(run.size());
  if (used != run.size()) has += ", of which only " + std::to_string(used) + " " + kept;
  refuse(test_file(run, index),
         has + "; " + need.who + " needs at least " + std::to_string(need.rows));
}

std::vector<Run> heating_ramps(std::span<const Run> runs, const RowNeed& need) {
  require_within_chart(runs);
  std::vector<Run> ramps;
  ramps.reserve(runs.size());
  for (size_t k = 0; k < runs.size(); ++k) {
    ramps.push_back(heating_ramp(runs[k], test_file(runs[k], k)));
    // Passes the run as read, not its ramp, so that the message can set the kept rows against all
    // rows of the file.
    require_rows(runs[k], k, ramps.back().size(), "heat steadily", need);
  }
  return ramps;
}

}  // namespace kinvera::data
