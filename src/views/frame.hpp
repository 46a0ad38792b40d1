// Pieces that every view shares: the result grid, the number text of a result, the curve of one
// file, and the end of a method view that has no result.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "views/ranges.hpp"
#include "window/main_window.hpp"
#include "window/view_records.hpp"

namespace kinvera::views {

using window::CurveRecord;
using window::MainWindow;

// A result number in the grid: rounded to two decimals, in its shortest text ("152.35", "12.0").
std::string two_decimals(double value);

// Rows 1 to 4 of the result grid, column 0.
void write_result_rows(const MainWindow& window, const std::array<std::string, 4>& rows);

// Curves by name, for the axis ends they set: the values of curve k and what messages call it.
struct NamedCurves {
  std::span<const std::vector<double>> values;
  std::span<const std::string> names;
};

// The whole-number range over `ends`, in 5 divisions, its ends worked out from `extremes`, the
// smallest and largest values of the curves. An end beyond what the chart holds refuses the curve
// that holds its extreme, in the quantity's words: "test file 2 (hot.txt): its Temperature(K)
// reaches 1e+300, beyond what the chart can show".
window::AxisRange chart_range(Span ends, Span extremes, const NamedCurves& curves,
                              const std::string& quantity);

// A new curve record with data [xs, ys, axis], type, colour and name.
CurveRecord file_curve(py::handle xs, py::handle ys, int axis, int type, py::handle colour,
                       const std::string& name);

// No curves on the chart and none in the legend: what a view that cannot show its own leaves, so
// that no curves of the previous view stand under its titles.
void show_no_curves(const MainWindow& window);

// The view codes of the data views, under which smoothing and the derivative act.
bool is_data_view_code(const std::string& code);

// Runs the body of a view after its preamble. A view that ends without a result (an import that
// stopped early or failed, an error of the analysis) leaves the chart as `empty` makes it, so that
// no older curves stand under its titles. An error still passes on, after the chart is repainted.
// `body` returns false for no result.
void run_view(const MainWindow& window, const std::function<bool()>& body,
              const std::function<void()>& empty);

// run_view for a method view, which also counts fewer than three files as no result: its empty
// chart comes with empty rows 1 to 4 of the grid, so that no older result stands under its name.
void run_method_view(const MainWindow& window, const std::function<bool()>& body);

}  // namespace kinvera::views
