#include "commands/export.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "data/heating_ramp.hpp"
#include "data/import.hpp"
#include "data/series.hpp"
#include "interop/host.hpp"
#include "interop/threading.hpp"
#include "interop/whole_file.hpp"
#include "reports/frame.hpp"
#include "views/checked_import.hpp"
#include "window/checked_files.hpp"
#include "window/log.hpp"
#include "window/main_window.hpp"

namespace kinvera::commands {
namespace {

using data::CurveAxis;
using data::CurveSeries;
using numerics::Run;
using window::MainWindow;
namespace host = interop::host;

// ---- the export selection of the tree ----------------------------------------------------------

// "Select Method Export Data": the curve groups with their axis children at positions 0 to 2,
// "MassConvtoTemp" at 3, "Model-Free" with the method children at 4.
constexpr int kExportBranch = 2;
constexpr int kCurveGroupCount = 3;
constexpr int kAxisCount = 3;
constexpr int kLevelTemperatureNode = 3;
constexpr int kModelFreeNode = 4;

// Ticked nodes by the text of the branch's child: the texts of its ticked children (a curve group
// or "Model-Free", possibly none), or the node's own text ("MassConvtoTemp"). A group is exported
// when its list is not empty; the selection is empty when no node of the branch is ticked.
using ExportSelection = std::map<std::string, std::vector<std::string>>;

std::vector<std::string> ticked_children(const host::TreeNode& node, int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    const host::TreeNode child = node.item(i);
    if (child.checked()) texts.push_back(child.text());
  }
  return texts;
}

ExportSelection read_selection(const MainWindow& window) {
  const host::TreeNode branch = window.tree().top_item().item(kExportBranch);
  ExportSelection selection;
  for (int p = 0; p < kCurveGroupCount; ++p) {
    const host::TreeNode group = branch.item(p);
    if (group.checked()) selection[group.text()] = ticked_children(group, kAxisCount);
  }
  const host::TreeNode levels = branch.item(kLevelTemperatureNode);
  if (levels.checked()) selection[levels.text()] = {levels.text()};
  const host::TreeNode methods = branch.item(kModelFreeNode);
  if (methods.checked()) selection[methods.text()] = ticked_children(methods, methods.count());
  return selection;
}

const std::vector<std::string>& selected(const ExportSelection& selection, const std::string& key) {
  static const std::vector<std::string> none;
  const auto found = selection.find(key);
  return found == selection.end() ? none : found->second;
}

// ---- curve tables --------------------------------------------------------------------------

// The axis children: "log Time" tables hold time, as "Time" tables do. Kept so: stored tables and
// their readers rely on it.
CurveAxis axis_of(const std::string& text) {
  if (text == "Time" || text == "log Time") return CurveAxis::Time;
  if (text == "Temperature") return CurveAxis::Temperature;
  throw std::logic_error("no curve axis is called \"" + text + "\"");
}

CurveSeries mass_series(std::span<const Run> runs, CurveAxis axis) {
  CurveSeries series;
  for (const Run& run : runs) {
    series.x.push_back(axis == CurveAxis::Temperature ? run.T : run.t);
    series.y.push_back(run.G);
  }
  return series;
}

CurveSeries conversion_series(std::span<const Run> runs, CurveAxis axis) {
  CurveSeries series = mass_series(runs, axis);
  for (std::vector<double>& y : series.y) y = data::conversion_percent(y);
  return series;
}

struct CurveGroup {
  const char* key;     // node text, the key of the selection
  const char* folder;  // sub-folder of the export folder
  const char* infix;   // file name: stem + infix + axis text + ".txt"
  CurveSeries (*series)(std::span<const Run>, CurveAxis);
  bool of_conversion;  // the series is worked out from the conversion
};

constexpr CurveGroup kCurveGroups[] = {
    {"Signal", "Signal", "_Signal_", &mass_series, false},
    {"Conversion", "Conversion", "_Conversion_", &conversion_series, true},
    {"Conversion Rate", "ConversionRate", "_Conversion_Rate_", &data::conversion_rate_series, true},
};

constexpr const char* kLevelTemperatureKey = "MassConvtoTemp";

// Whether a ticked table is worked out from the conversion, as the level temperatures are.
bool needs_conversion(const ExportSelection& selection) {
  for (const CurveGroup& group : kCurveGroups) {
    if (group.of_conversion && !selected(selection, group.key).empty()) return true;
  }
  return !selected(selection, kLevelTemperatureKey).empty();
}

// One table: a row per value of the first column, "%.3f" values parted by a blank, "\n" in text
// mode after each row (the platform's line end), and an optional "# " header line.
struct CurveTable {
  std::filesystem::path file;
  std::vector<std::span<const double>> columns;
  const char* header = nullptr;
};

void append_value(std::string& line, double value) {
  if (std::isnan(value)) {
    line += "nan";
    return;
  }
  char buffer[400];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  line.append(buffer, written.ptr);
}

void write_table(const CurveTable& table) {
  const size_t rows = table.columns.front().size();
  for (std::span<const double> column : table.columns) {
    if (column.size() != rows) throw std::logic_error("the columns of a curve table differ");
  }
  interop::write_whole(table.file, [&](std::ostream& out) {
    if (table.header) out << "# " << table.header << '\n';
    std::string line;
    for (size_t r = 0; r < rows && out; ++r) {
      line.clear();
      for (size_t c = 0; c < table.columns.size(); ++c) {
        if (c) line += ' ';
        append_value(line, table.columns[c][r]);
      }
      line += '\n';
      out << line;
    }
  });
}

// An error of the file system as the interpreter's OSError of its errno (PermissionError,
// NotADirectoryError, ...), told as a workbook or a figure that cannot be written is: "the curve
// table …/Signal/a_Signal_Time.txt could not be written: the disk is full". A name longer than
// the folder takes is told by its length, with what to do.
[[noreturn]] void raise_os_error(const std::system_error& error, const char* kind,
                                 const std::filesystem::path& file) {
  const std::string path = interop::path_text(file);
  errno = error.code().value();
  PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
  py::error_already_set raised;
  std::string reason;
  const size_t name = interop::path_text(file.filename()).size();
  const size_t limit = interop::name_limit(file.parent_path());
  if (error.code().value() == ENAMETOOLONG && name > limit) {
    reason = "its name is " + std::to_string(name) +
             " bytes long, longer than a file name may be (" + std::to_string(limit) +
             " bytes); give the test file a shorter name";
  }
  interop::raise_told_os_error(raised, kind, path, reason);
}

// Writes the tables without holding the interpreter, so that report threads run meanwhile.
void write_tables(std::span<const CurveTable> tables) {
  std::optional<std::system_error> failed;
  std::filesystem::path failed_file;
  {
    py::gil_scoped_release release;
    for (const CurveTable& table : tables) {
      try {
        write_table(table);
      } catch (const std::system_error& error) {
        failed = error;
        failed_file = table.file;
        break;
      }
    }
  }
  if (failed) raise_os_error(*failed, "the curve table", failed_file);
}

// A sub-folder of the export folder, made unless it exists.
std::filesystem::path sub_folder(const std::string& folder, const char* name) {
  const std::string path = reports::export_path(folder, name);
  try {
    std::filesystem::create_directories(interop::native_path(path));
  } catch (const std::filesystem::filesystem_error& error) {
    raise_os_error(error, "the folder", interop::native_path(path));
  }
  return interop::native_path(path);
}

std::filesystem::path table_file(const std::filesystem::path& folder, const std::string& name) {
  return folder / interop::native_path(name);
}

void write_curve_tables(const ExportSelection& selection, std::span<const Run> runs,
                        std::span<const std::string> stems, const std::string& folder) {
  for (const CurveGroup& group : kCurveGroups) {
    const std::vector<std::string>& axes = selected(selection, group.key);
    if (axes.empty()) continue;
    const std::filesystem::path target = sub_folder(folder, group.folder);
    for (const std::string& axis : axes) {
      const CurveSeries series = group.series(runs, axis_of(axis));
      std::vector<CurveTable> tables;
      for (size_t i = 0; i < stems.size(); ++i) {
        tables.push_back({table_file(target, stems[i] + group.infix + axis + ".txt"),
                          {series.x.at(i), series.y.at(i)}});
      }
      write_tables(tables);
    }
  }
  if (!selected(selection, kLevelTemperatureKey).empty()) {
    const std::filesystem::path target = sub_folder(folder, kLevelTemperatureKey);
    const data::LevelTemperatures levels = data::conversion_to_temperature(runs);
    std::vector<CurveTable> tables;
    for (size_t i = 0; i < stems.size(); ++i) {
      tables.push_back(
          {table_file(target, stems[i] + "_MassConvto_Temp.txt"),
           {levels.levels, levels.temperatures.at(i), levels.levels, levels.rates.at(i)},
           "xleft yleft xright yright"});
    }
    write_tables(tables);
  }
}

// ---- the command ---------------------------------------------------------------------------

// The report writers in the order they start; the synchronous export offers all but the fit.
struct ReportStep {
  const char* method;  // node text under "Model-Free"
  const char* writer;  // method of the window
  bool synchronous;
};

constexpr ReportStep kReportSteps[] = {
    {"Friedman", "exportFriedman", true},          {"Ozawa-Flynn-Wall", "exportOFW", true},
    {"ASTM E1641", "exportE1641", true},           {"ASTM E698", "exportE698", true},
    {"ASTM E2890", "exportE2890", true},           {"Kissinger-Akahira-Sunose", "exportKAS", true},
    {"Kinetic NOpt", "export_KineticNOpt", false},
};

struct Export {
  ExportSelection selection;
  std::string folder;
  views::ImportedFiles files;
  std::vector<std::string> stems;

  bool reports(const ReportStep& step) const {
    const std::vector<std::string>& methods = selected(selection, "Model-Free");
    return std::find(methods.begin(), methods.end(), step.method) != methods.end();
  }
  py::tuple writer_arguments() const {
    return py::make_tuple(files.tgdata, files.lines_eachfile, py::cast(stems), folder);
  }
};

// Everything up to the stems: the checked files, the selection, the folder and one import.
// Nothing when the user is told why not, cancels the folder dialog, or the import stops early.
std::optional<Export> prepare_export(const MainWindow& window) {
  std::vector<std::string> names = window::checked_files(window);
  if (names.size() < data::kMinimumFiles) {
    host::show_message("checked file less than 3");
    return std::nullopt;
  }
  ExportSelection selection = read_selection(window);
  if (selection.empty()) {
    host::show_message("please select methods from left treeview");
    return std::nullopt;
  }
  std::optional<std::string> folder = host::select_directory_dialog();
  if (!folder) return std::nullopt;
  std::optional<views::ImportedFiles> files = views::import_files(window, names);
  if (!files) return std::nullopt;
  // A run that the views refuse is refused before any table or report is begun: one beyond what
  // the chart can show, and one that loses no mass where a ticked table needs its conversion.
  data::require_within_chart(files->runs);
  if (needs_conversion(selection)) {
    for (size_t k = 0; k < files->size(); ++k)
      data::require_mass_loss(files->runs[k], data::test_file(files->runs[k], k));
  }
  std::vector<std::string> stems = file_stems(files->names);
  return Export{std::move(selection), std::move(*folder), std::move(*files), std::move(stems)};
}

// Opens the folder in the system's file browser; with no browser installed the export goes on.
void open_folder(const MainWindow& window, const std::string& folder) {
  try {
    window.method("startfile")(folder);
  } catch (py::error_already_set& error) {
    if (!error.matches(PyExc_Exception)) throw;
  }
}

void on_export_data2(py::object self, py::object /*sender*/) {
  const MainWindow window(self);
  std::optional<Export> run = prepare_export(window);
  if (!run) return;
  window::log_ok(window, "start export data . . .");
  open_folder(window, run->folder);
  write_curve_tables(run->selection, run->files.runs, run->stems, run->folder);

  std::vector<interop::Thread> threads;
  for (const ReportStep& step : kReportSteps) {
    if (run->reports(step))
      threads.emplace_back(window.method(step.writer), run->writer_arguments());
  }
  for (const interop::Thread& thread : threads) thread.start();
}

// The same export on the calling thread, each report finished before the next begins. A report
// that fails has logged its error and ends the export there, its error passed on. The host's task
// marker is left on every exit once it has been entered.
void on_export_data(py::object self, py::object /*sender*/) {
  const MainWindow window(self);
  std::optional<Export> run = prepare_export(window);
  if (!run) return;
  host::enter_main_thread_task("start export Data");
  try {
    write_curve_tables(run->selection, run->files.runs, run->stems, run->folder);
    for (const ReportStep& step : kReportSteps) {
      if (!step.synchronous || !run->reports(step)) continue;
      host::enter_main_thread_task(std::string("start export ") + step.method);
      window.method(step.writer)(*run->writer_arguments());
    }
  } catch (...) {
    host::leave_main_thread_task();
    throw;
  }
  host::leave_main_thread_task();
}

// str.replace(extension, ""): occurrences found left to right in the text as it stands.
std::string without(const std::string& text, std::string_view part) {
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, from)) {
    out.append(text, from, at - from);
    from = at + part.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

std::string stem_of(std::string name) {
  for (const std::string_view extension : {".txt", ".xlsx", ".csv", ".xls"}) {
    name = without(name, extension);
  }
  return name;
}

}  // namespace

std::vector<std::string> file_stems(std::span<const std::string> names) {
  std::vector<std::string> stems;
  for (const std::string& name : names) stems.push_back(stem_of(name));
  // Names are unique, so keeping whole names always ends the collisions.
  for (bool collided = true; collided;) {
    collided = false;
    std::map<std::string, int> uses;
    for (const std::string& stem : stems) ++uses[stem];
    for (size_t k = 0; k < stems.size(); ++k) {
      if (uses[stems[k]] > 1 && stems[k] != names[k]) {
        stems[k] = names[k];
        collided = true;
      }
    }
  }
  return stems;
}

void bind_export(interop::ClassBuilder& kinvera) {
  kinvera.def("OnExportData2", &on_export_data2, py::arg("sender"));
  kinvera.def("OnExportData", &on_export_data, py::arg("sender"));
}

}  // namespace kinvera::commands
