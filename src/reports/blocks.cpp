#include "reports/blocks.hpp"

#include <stdexcept>

namespace kinvera::reports {
namespace {

using xl::cell_address;

// A value that the writer needs but the result does not hold is a broken invariant.
double at(const std::vector<double>& values, size_t index, const char* what) {
  if (index >= values.size()) {
    throw std::logic_error(std::string(what) + " has " + std::to_string(values.size()) +
                           " values, value " + std::to_string(index) + " was asked for");
  }
  return values[index];
}

}  // namespace

void write_file_pairs(const xl::Sheet& sheet, int header_row, const char* x_title,
                      const char* y_title, const FilePoints& points, size_t files) {
  if (points.x.size() != points.y.size()) {
    throw std::logic_error("point rows differ in number between x and y");
  }
  for (size_t k = 0; k < files; ++k) {
    const int x_column = static_cast<int>(2 * k);
    sheet.set(cell_address(x_column, header_row), x_title);
    sheet.set(cell_address(x_column + 1, header_row), y_title);
    for (size_t r = 0; r < points.x.size(); ++r) {
      const int row = header_row + 1 + static_cast<int>(r);
      sheet.set(cell_address(x_column, row), number_text(at(points.x[r], k, "a point row"), 5));
      sheet.set(cell_address(x_column + 1, row), number_text(at(points.y[r], k, "a point row"), 2));
    }
  }
}

void write_simulation(const xl::Sheet& sheet, int first_column, int header_row, int rows,
                      const SimulatedMass& mass, std::span<const std::string> stems) {
  if (mass.T.size() < stems.size() || mass.measured.size() < stems.size() ||
      mass.simulated.size() < stems.size()) {
    throw std::logic_error("the simulation holds fewer files than the report names");
  }
  for (size_t k = 0; k < stems.size(); ++k) {
    const int column = first_column + 3 * static_cast<int>(k);
    const std::vector<double>* series[] = {&mass.T[k], &mass.measured[k], &mass.simulated[k]};
    const char* prefixes[] = {"X_", "exp_", "sim_"};
    for (int s = 0; s < 3; ++s) {
      sheet.set(cell_address(column + s, header_row), prefixes[s] + stems[k]);
      for (int p = 0; p < rows; ++p) {
        sheet.set(cell_address(column + s, header_row + 1 + p),
                  number_text(at(*series[s], static_cast<size_t>(p), "a simulated series"), 2));
      }
    }
  }
}

void fill_column(const xl::Sheet& sheet, int column, int first_row, int last_row,
                 const std::string& text) {
  for (int row = first_row; row <= last_row; ++row) sheet.set(cell_address(column, row), text);
}

}  // namespace kinvera::reports
