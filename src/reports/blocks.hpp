// Data blocks that several report workbooks lay out on their picture sheet. Columns are zero-based
// offsets (0 is "A"); rows are the sheet's own numbers. Every value cell holds number text.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "kinetics/astm/conversion_fit.hpp"
#include "reports/frame.hpp"

namespace kinvera::reports {

// Per file, one point per row: row r of file k is (x[r][k], y[r][k]).
struct FilePoints {
  std::vector<std::vector<double>> x;  // 1/T in K⁻¹, 5 decimals
  std::vector<std::vector<double>> y;  // 2 decimals
};

// The titles in `header_row`, the points below it; file k in the columns 2k and 2k + 1.
void write_file_pairs(const xl::Sheet& sheet, int header_row, const char* x_title,
                      const char* y_title, const FilePoints& points, size_t files);

// The measured and simulated mass of every file on its temperature grid (K, %, %).
using SimulatedMass = kinetics::ConversionFitSeries;

// "X_", "exp_" and "sim_" with the stem in `header_row`, then the first `rows` points of the
// file's temperatures, measured and simulated mass, 2 decimals; file k in the columns first + 3k
// to first + 3k + 2.
void write_simulation(const xl::Sheet& sheet, int first_column, int header_row, int rows,
                      const SimulatedMass& mass, std::span<const std::string> stems);

// The same text in a run of cells: rows first..last of one column.
void fill_column(const xl::Sheet& sheet, int column, int first_row, int last_row,
                 const std::string& text);

}  // namespace kinvera::reports
