// The legend: one row per curve on show, a swatch 46 pixels wide in the curve's colour and its
// name beside it on the background. Rows are as high as the name's text, 2 pixels apart, and are
// neither clipped nor scrolled; rows that would start below the box are not painted, as nobody
// could see them.
#include <climits>
#include <string_view>

#include "chart/painters.hpp"
#include "interop/canvas.hpp"
#include "window/chart_records.hpp"

namespace kinvera::chart {
namespace {

// Fitted lines are named "range line" and the secondary-axis twin of a file's curve carries the
// file name followed by "_Dashed"; neither is a file of its own. Any other name, "orange.txt" or
// "Range line" among them, is listed.
bool listed(std::string_view name) {
  constexpr std::string_view kTwin = "_Dashed";
  const bool twin = name.size() >= kTwin.size() && name.substr(name.size() - kTwin.size()) == kTwin;
  return name != "range line" && !twin;
}

}  // namespace

void paint_legend(const window::MainWindow& window) {
  constexpr int kLeft = 2, kSwatchWidth = 46, kRowGap = 2;
  const interop::PaintBox box(window.control("PaintBox2"));
  const interop::Canvas canvas = box.canvas();
  const int box_height = box.height();
  canvas.fill_rect(0, 0, box.width(), box_height);
  const py::object background = canvas.brush_color();

  long long top = 0;
  const window::ShownCurves curves(window);
  for (size_t k = 0; k < curves.size() && top < box_height; ++k) {
    const window::ShownCurve curve = curves[k];
    const std::string name = curve.name();
    if (!listed(name)) continue;
    canvas.set_brush_color(curve.color());
    const int height = canvas.text_height(name);
    // Rows that would start or end beyond the pixel range are far below any box.
    const auto beyond = [](long long y) { return y > INT_MAX || y < INT_MIN; };
    if (beyond(top) || beyond(top + height)) break;
    const int row = static_cast<int>(top);
    canvas.fill_rect(kLeft, row, kLeft + kSwatchWidth, row + height);
    canvas.set_brush_color(background);
    canvas.text_out(kLeft + kSwatchWidth + 2, row, name);
    top += height + kRowGap;
  }
}

}  // namespace kinvera::chart
