// The heating ramp of a run: the rows through which every analysis takes a test file.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "numerics/run.hpp"

namespace kinvera::data {

using numerics::Run;

// A run whose time and temperature both rise strictly from row to row is its own ramp, with the
// heating rate as read. Otherwise the ramp keeps each row k >= 1 whose time and temperature exceed
// those of all earlier rows and whose step heats at least half as fast as the run does between
// 25 % and 75 % of its temperature span, r = (T[j] - T[i]) / (t[j] - t[i]); its heating rate is
// the mean of dT/dt over the kept rows. Holds, cooling and jitter at the start drop out.
//
// Throws std::invalid_argument naming `file` (for example "test file 2") and the reason: a value
// that is not finite, fewer than 2 rows, no positive heating between 25 % and 75 % of the span, or
// fewer than 10 rows kept of a run that does not rise strictly.
Run heating_ramp(const Run& run, const std::string& file);

// Throws std::invalid_argument naming `file` when a row of the run holds a temperature, mass or
// time that is not a finite number (an empty row of a workbook, "nan" in a text file), and the row
// by its origin: "test file 2 (run2.csv): line 101 holds a value that is not a finite number".
void require_finite(const Run& run, const std::string& file);

// Throws std::invalid_argument naming `file` when the run's mass never changes: its conversion
// (max G − G)/(max G − min G) is not defined. "test file 2 (run2.csv): it loses no mass, so its
// conversion is not defined".
void require_mass_loss(const Run& run, const std::string& file);

// Throws std::invalid_argument when a temperature, mass or time of the runs reaches beyond what
// the chart can show, so that a run that the views refuse reaches no analysis either. The test is
// the views': the smallest and largest finite value of each quantity over all runs, 2 units
// beyond, must be whole numbers that the chart holds; the first run that holds the offending value
// is named with the quantity as the axis titles it, in the views' words: "test file 1 (x.csv): its
// Mass(%) reaches 1e+300, beyond what the chart can show". Values that are not finite are left to
// require_finite.
void require_within_chart(std::span<const Run> runs);

// How errors name run `index` (counted from 0): "test file 2 (run2.csv)", or "test file 2" for a
// run without a name.
std::string test_file(const Run& run, size_t index);

// What an analysis needs of every run it takes: at least `rows` rows, and who needs them, as the
// tool shows it to users ("Friedman").
struct RowNeed {
  std::string who;
  size_t rows;
};

// Throws std::invalid_argument when fewer than `need.rows` of the run's rows are `used`, naming the
// file, its rows and the need: "test file 2 (run2.csv): it has 4 rows; Friedman needs at least 11".
// Where the used rows are not all of the run's, `kept` says which they are: "it has 14 rows, of
// which only 10 heat steadily; ...".
void require_rows(const Run& run, size_t index, size_t used, const char* kept, const RowNeed& need);

// The ramps of all runs, test file k named by test_file. Throws std::invalid_argument as
// require_within_chart and heating_ramp do, and as require_rows does for a ramp of fewer rows than
// `need` asks.
std::vector<Run> heating_ramps(std::span<const Run> runs, const RowNeed& need);

// The heating rate of rows T (K) and t (min): the mean of dT/dt over neighbouring rows, to the last
// bit as numpy's mean(diff(T) / diff(t)) gives it (infinite or NaN where the time stands still).
// T and t have one length of at least 2.
double mean_heating_rate(std::span<const double> T, std::span<const double> t);

}  // namespace kinvera::data
