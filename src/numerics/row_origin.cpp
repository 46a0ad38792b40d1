/*
 * Turns a data row into its place in the source by adding the first position, the row and the
 * lines passed over up to it. pass_over keeps running totals, which number searches by bisection,
 * so the noted rows must rise.
 */
#include "numerics/row_origin.hpp"

#include <algorithm>

namespace kinvera::numerics {

RowOrigin RowOrigin::text_lines(size_t first_line) {
  return {"line", first_line};
}

RowOrigin RowOrigin::sheet_rows(size_t first_row) {
  return {"row", first_row};
}

void RowOrigin::pass_over(size_t row, size_t lines) {
  const size_t before = passed_.empty() ? 0 : passed_.back().second;
  if (!passed_.empty() && passed_.back().first == row) {
    passed_.back().second += lines;
  } else {
    passed_.emplace_back(row, before + lines);
  }
}

size_t RowOrigin::number(size_t row) const {
  const auto after = std::upper_bound(passed_.begin(), passed_.end(), row,
                                      [](size_t r, const auto& pass) { return r < pass.first; });
  // With first_ = 10 and two lines passed over before row 3, row 2 gives 12 and row 3 gives 15.
  return first_ + row + (after == passed_.begin() ? 0 : std::prev(after)->second);
}

std::string RowOrigin::name(size_t row) const {
  return std::string(unit_) + " " + std::to_string(number(row));
}

}  // namespace kinvera::numerics
