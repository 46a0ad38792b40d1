/*
 * Turns the paths of test files into runs and, for the window methods, into the TGData tuple. A
 * window method settles the format, the names are split or checked, and the files are then read in
 * order until one fails. Reading a file also converts a mass change into percent and computes the
 * heating rate. A thread-local pointer links the import to the innermost living RowOrigins, which
 * receives the row origins of the files read.
 */
#include "data/import.hpp"

#include "data/heating_ramp.hpp"
#include "data/readers.hpp"
#include "data/tgdata.hpp"
#include "interop/host.hpp"
#include "window/main_window.hpp"

namespace kinvera::data {
namespace {

using numerics::Run;

// The flag value that the format dialog stores for the standard format.
constexpr int kStandardFlag = 1;
// exp(-5): a first mass value below it is a change since the start, not a remaining mass.
constexpr double kMassChangeLimit = 0.006737946999085467;

FileColumns read_columns(const std::string& path, FileFormat format) {
  return format == FileFormat::Standard ? read_standard_columns(path) : read_fixed_columns(path);
}

// Prints why a file failed and tells the user which one.
void report_failure(const std::string& name, const std::string& why) {
  py::print(name + ": " + why);
  interop::host::show_message("read " + name + " error");
}

// The text, "leaast" included, is kept word for word: callers that read this error rely on it.
[[noreturn]] void too_few_files(size_t count) {
  const std::string text = "RuvuvIrerOdededa needs at leaast 3 experiments, but only " +
                           std::to_string(count) + " provided";
  // Raises Python's plain Exception directly; a C++ std::invalid_argument would reach Python as
  // ValueError instead.
  PyErr_SetString(PyExc_Exception, text.c_str());
  throw py::error_already_set();
}

// The names of ReadingFileName: the text split at every ",", or the paths of a list or tuple.
std::vector<std::string> file_names(py::handle names) {
  // Parts are taken as they stand, without trimming: "a.txt, b.txt" gives a second name that
  // starts with a blank, and "a,,b" an empty one in the middle. A path that itself contains a
  // comma has to come in a list or tuple.
  if (py::isinstance<py::str>(names)) {
    const std::string joined = interop::to_text(names, "ReadingFileName");
    std::vector<std::string> split;
    size_t begin = 0;
    for (size_t comma; (comma = joined.find(',', begin)) != std::string::npos; begin = comma + 1) {
      split.push_back(joined.substr(begin, comma - begin));
    }
    split.push_back(joined.substr(begin));
    return split;
  }
  if (!py::isinstance<py::list>(names) && !py::isinstance<py::tuple>(names)) {
    throw py::type_error(
        "ReadingFileName must be the paths of the test files joined by \",\" or "
        "a list of paths, not " +
        std::string(Py_TYPE(names.ptr())->tp_name));
  }
  std::vector<std::string> paths;
  for (py::handle name : names) {
    if (!py::isinstance<py::str>(name)) {
      throw py::type_error("a path of ReadingFileName must be text, not " +
                           interop::text_of(py::repr(name)));
    }
    paths.push_back(interop::to_text(name, "a path of ReadingFileName"));
  }
  return paths;
}

// The RowOrigins that listens on this thread, if any.
thread_local RowOrigins* listening = nullptr;

py::tuple import_as(py::object names, FileFormat format) {
  const std::vector<std::string> paths = file_names(names);
  const std::vector<Run> runs = import_test_files(paths, format);
  return py::make_tuple(to_tgdata(runs), kEntriesPerFile);
}

}  // namespace

Run read_test_file(const std::string& path, FileFormat format) {
  FileColumns columns = read_columns(path, format);
  Run run{std::move(columns.T), std::move(columns.G), std::move(columns.t), 0.0};
  run.origin = std::move(columns.origin);
  // The readers refuse files of fewer than 2 rows, so there is a first value to look at.
  if (run.G.front() < kMassChangeLimit) {
    // The three columns and the origin have been moved out of columns by now; the weight lookup
    // uses its mass_column, which is still in place.
    const double sample_mass = read_sample_weight(path, columns);
    // With a sample mass of 10, a change of -2 becomes (-2 + 10) / 10 * 100 = 80 %.
    for (double& g : run.G) g = (g + sample_mass) / sample_mass * 100;
  }
  run.beta = mean_heating_rate(run.T, run.t);
  return run;
}

// Listeners nest like a stack: the newest one receives the imports, and its destructor hands back
// to the one before. They must be destroyed in reverse order on the thread that made them, or the
// pointer would be left on the wrong object.
RowOrigins::RowOrigins() : outer_(listening) {
  listening = this;
}

RowOrigins::~RowOrigins() {
  listening = outer_;
}

numerics::RowOrigin RowOrigins::of(size_t index, const std::string& path, size_t rows) const {
  // Path and row count must both match, so that an origin left by another import is not applied to
  // this file; otherwise the default origin is returned.
  if (index < files_.size() && files_[index].path == path && files_[index].rows == rows) {
    return files_[index].origin;
  }
  return {};
}

std::vector<Run> import_test_files(std::span<const std::string> names, FileFormat format) {
  if (names.size() < kMinimumFiles) too_few_files(names.size());
  // Cleared after the count check, so an import refused for too few names leaves the earlier
  // origins in place.
  if (listening) listening->files_.clear();
  std::vector<Run> runs;
  for (const std::string& name : names) {
    std::string why;
    try {
      runs.push_back(read_test_file(name, format));
      // Recorded only once the file has been read, which keeps files_[k] in step with runs[k].
      if (listening) listening->files_.push_back({name, runs.back().size(), runs.back().origin});
      continue;
    } catch (const UnknownForm& unknown) {
      // A reader may leave its notice empty, as the fixed format does for an unknown extension;
      // the user then sees just the general read error.
      if (!unknown.notice().empty()) interop::host::show_message(unknown.notice());
      why = unknown.what();
    } catch (const std::exception& error) {
      why = interop::error_text(error);  // the type and text of a library's error, no traceback
    }
    report_failure(name, why);
    // If the third of three files fails, the first two runs are returned, so callers can receive
    // fewer than kMinimumFiles runs.
    if (runs.empty()) throw std::invalid_argument("read " + name + " error: " + why);
    break;
  }
  return runs;
}

py::tuple import_tgdata(py::object self, py::object names) {
  // The flag is read at each call, so a change of format applies from the next import on.
  const bool standard = window::MainWindow(self).flag_is(kStandardFlag);
  return import_as(std::move(names), standard ? FileFormat::Standard : FileFormat::Fixed);
}

py::tuple import_tgdata1(py::object, py::object names) {
  return import_as(std::move(names), FileFormat::Standard);
}

py::tuple import_tgdata2(py::object, py::object names) {
  return import_as(std::move(names), FileFormat::Fixed);
}

}  // namespace kinvera::data
