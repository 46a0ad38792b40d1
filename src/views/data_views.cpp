#include "views/data_views.hpp"

#include <array>
#include <stdexcept>
#include <string>

#include "data/heating_ramp.hpp"
#include "data/import.hpp"
#include "data/series.hpp"
#include "interop/host.hpp"
#include "views/checked_import.hpp"
#include "views/curve_ops.hpp"
#include "views/frame.hpp"
#include "views/ranges.hpp"
#include "window/checked_files.hpp"
#include "window/records.hpp"

namespace kinvera::views {
namespace {

using window::AxisRange;
using window::MainAxes;

constexpr int kTime = 1;
constexpr int kTemperature = 2;
constexpr int kLogTime = 3;
constexpr int kLineCurve = 0;
constexpr int kDashedCurve = 4;
constexpr int kMainAxis = 0;
constexpr int kSecondaryAxis = 1;
constexpr double kRateScale = 1000;  // rates per kelvin are stored × 1000, the axis reads 0.001

struct AxisTitles {
  const char* x;
  const char* y;
};
constexpr AxisTitles kRawOverviewTitles{"Temperature(K)", "Mass(%)"};
constexpr AxisTitles kLevelTemperatureTitles{"alpha(%)", "Temperature(K)"};

struct DataView {
  Quantity quantity;
  const char* y_title;
  std::array<const char*, 3> x_titles;  // by option 1, 2, 3
  bool sets_factors;                    // the others rely on the axis choice having set them
  bool notice_when_few;
};

constexpr std::array<DataView, 3> kDataViews{{
    {Quantity::Mass, "Mass(%)", {"Time(min)", "Temperature(K)", "logTime(min)"}, true, false},
    {Quantity::Conversion, "MassConv(%)", {"Time(min)", "Temperature(K)", "logTime"}, false, false},
    {Quantity::ConversionRate,
     "MassConvRate(%/min)",
     {"Time(min)", "Temperature(K)", "logTime(min)"},
     false,
     true},
}};

const DataView& data_view(Quantity quantity) {
  for (const DataView& view : kDataViews) {
    if (view.quantity == quantity) return view;
  }
  throw std::logic_error("a data view without a row");
}

data::CurveSeries series_of(Quantity quantity, std::span<const numerics::Run> runs, int option) {
  const data::CurveAxis axis =
      option == kTemperature ? data::CurveAxis::Temperature : data::CurveAxis::Time;
  if (quantity == Quantity::ConversionRate) return data::conversion_rate_series(runs, axis);
  data::CurveSeries series;
  for (const numerics::Run& run : runs) {
    series.x.push_back(axis == data::CurveAxis::Temperature ? run.T : run.t);
    series.y.push_back(quantity == Quantity::Mass ? run.G : data::conversion_percent(run.G));
  }
  return series;
}

// What messages call the test files of a view: "test file 2 (run10.txt)".
std::vector<std::string> file_labels(const ImportedFiles& files) {
  std::vector<std::string> labels;
  for (size_t k = 0; k < files.size(); ++k) labels.push_back(data::test_file(files.runs[k], k));
  return labels;
}

// Whole-number ranges of the curves: padded by 2 on a linear axis; on the log-time axis the
// extremes rounded outward, so that no part of the reaction falls outside. A file whose curve
// reaches beyond what the chart holds is refused by its name, with the axis title.
void set_whole_ranges(const MainAxes& axes, const data::CurveSeries& series, bool log_time,
                      const ImportedFiles& files, const AxisTitles& titles) {
  const std::vector<std::string> labels = file_labels(files);
  const Span x = extremes(series.x), y = extremes(series.y);
  const AxisBounds b =
      log_time ? AxisBounds{outward(x), outward(y)} : AxisBounds{padded(x), padded(y)};
  const NamedCurves xs{series.x, labels}, ys{series.y, labels};
  axes.set_x_range(chart_range(b.x, x, xs, titles.x));
  axes.set_y_range(chart_range(b.y, y, ys, titles.y));
}

py::object values(const std::vector<double>& v, bool as_list) {
  return as_list ? py::object(interop::to_list(v)) : py::object(interop::to_array(v));
}

// The raw overview of files that could not all be read: no curves, and the start ranges of
// temperature over mass instead of a method's ranges under these titles.
void show_no_raw_overview(const MainWindow& window, const MainAxes& axes) {
  using window::kStartXRange, window::kStartYRange;
  show_no_curves(window);
  axes.set_x_range(AxisRange{kStartXRange.low, kStartXRange.high, kStartXRange.divisions});
  axes.set_y_range(AxisRange{kStartYRange.low, kStartYRange.high, kStartYRange.divisions});
}

// The curves of a data view, once its axes have their titles.
bool show_data_view(const MainWindow& window, const MainAxes& axes, Quantity quantity, int option) {
  const auto files = import_checked(window);
  if (!files) return false;
  if (quantity != Quantity::Mass) {
    // A conversion hides the mass it comes from: a run beyond what the chart can show is refused
    // here in the Signal view's words, and a run that loses no mass has no conversion, as the
    // methods refuse both.
    data::require_within_chart(files->runs);
    for (size_t k = 0; k < files->size(); ++k)
      data::require_mass_loss(files->runs[k], data::test_file(files->runs[k], k));
  }

  data::CurveSeries series = series_of(quantity, files->runs, option);
  const bool log_time = option == kLogTime;
  if (log_time) {
    for (size_t k = 0; k < series.x.size(); ++k) {
      Points p = log_time_points(series.x[k], series.y[k]);
      series.x[k] = std::move(p.x);
      series.y[k] = std::move(p.y);
    }
  }
  const DataView& view = data_view(quantity);
  set_whole_ranges(axes, series, log_time, *files,
                   {view.x_titles[static_cast<size_t>(option - 1)], view.y_title});

  std::vector<CurveRecord> curves;
  for (size_t k = 0; k < files->size(); ++k) {
    curves.push_back(file_curve(values(series.x[k], log_time), values(series.y[k], false),
                                kMainAxis, kLineCurve, window::file_colour(window, k),
                                files->names[k]));
  }
  window::show_curves(window, curves, false);
  window::set_raw_overview_shown(window, false);
  return true;
}

// The raw overview of every loaded file, once its axes have their titles.
bool show_raw_overview(const MainWindow& window, const MainAxes& axes) {
  const auto files = import_files(window, window.texts_attr("fileArr"));
  if (!files) return false;

  const data::CurveSeries series = series_of(Quantity::Mass, files->runs, kTemperature);
  set_whole_ranges(axes, series, false, *files, kRawOverviewTitles);
  std::vector<CurveRecord> curves;
  for (size_t k = 0; k < files->size(); ++k) {
    CurveRecord curve = window::new_curve();  // type and width keep the record defaults
    curve.set_name(files->names[k]);
    curve.set_data(interop::to_array(series.x[k]), interop::to_array(series.y[k]), kMainAxis);
    curve.set_color(window::file_colour(window, k));
    curves.push_back(curve);
  }
  py::list all;
  for (const CurveRecord& curve : curves) all.append(curve.object());
  window.set_attr("CvSGCurve", all);
  window::append_shown(window, curves);
  window::set_raw_overview_shown(window, true);
  return true;
}

// The temperature and rate of each conversion level, once the axes have their titles.
bool show_conversion_to_temperature(const MainWindow& window, const MainAxes& axes) {
  const auto files = import_checked(window);
  if (!files) return false;

  const data::LevelTemperatures found = data::conversion_to_temperature(files->runs);
  const std::vector<std::vector<double>> levels(files->size(), found.levels);
  const data::CurveSeries series{levels, found.temperatures};
  set_whole_ranges(axes, series, false, *files, kLevelTemperatureTitles);
  const Span rates = extremes(found.rates);
  window::set_secondary_axis(window, AxisRange{rates.low * kRateScale, rates.high * kRateScale, 8},
                             1.0 / kRateScale);

  std::vector<CurveRecord> curves;
  for (size_t k = 0; k < files->size(); ++k) {
    curves.push_back(file_curve(interop::to_array(found.levels),
                                interop::to_array(found.temperatures[k]), kMainAxis, kLineCurve,
                                window::file_colour(window, k), files->names[k]));
  }
  for (size_t k = 0; k < files->size(); ++k) {
    std::vector<double> scaled = found.rates[k];
    for (double& r : scaled) r *= kRateScale;
    curves.push_back(file_curve(interop::to_array(found.levels), interop::to_array(scaled),
                                kSecondaryAxis, kDashedCurve, window::file_colour(window, k),
                                files->names[k] + "_Dashed"));
  }
  window::show_curves(window, curves, false);
  window::set_raw_overview_shown(window, false);
  return true;
}

}  // namespace

void draw_data_view(const MainWindow& window, Quantity quantity, int option) {
  if (option != kTime && option != kTemperature && option != kLogTime) {
    throw std::invalid_argument(
        "the x axis choice must be 1 (time), 2 (temperature) or 3 (log "
        "time), not " +
        std::to_string(option));
  }
  const DataView& view = data_view(quantity);
  const MainAxes axes(window);
  if (view.sets_factors) axes.set_factors(1LL, 1LL);
  axes.set_titles(view.x_titles[static_cast<size_t>(option - 1)], view.y_title);

  if (window::checked_files(window).size() < data::kMinimumFiles) {
    if (view.notice_when_few)
      interop::host::show_message("The number of selected files is less than 3");
    return;
  }
  run_view(
      window, [&] { return show_data_view(window, axes, quantity, option); },
      [&] { show_no_curves(window); });
}

void draw_raw_overview(const MainWindow& window) {
  // Until every loaded file has its curve, a file's box cannot show or hide one by position.
  window::set_raw_overview_shown(window, false);
  const MainAxes axes(window);
  axes.set_factors(1LL, 1LL);
  axes.set_titles(kRawOverviewTitles.x, kRawOverviewTitles.y);
  run_view(
      window, [&] { return show_raw_overview(window, axes); },
      [&] { show_no_raw_overview(window, axes); });
}

void draw_conversion_to_temperature(const MainWindow& window) {
  const MainAxes axes(window);
  axes.set_titles(kLevelTemperatureTitles.x, kLevelTemperatureTitles.y);
  if (window::checked_files(window).size() < data::kMinimumFiles) return;
  run_view(
      window, [&] { return show_conversion_to_temperature(window, axes); },
      [&] { show_no_curves(window); });
}

}  // namespace kinvera::views
