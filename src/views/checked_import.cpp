/*
 * Reads test files through the window's ImportTGData and returns them as typed runs, or nothing
 * when too few are checked or the import came back incomplete. import_checked picks the names and
 * tests their number before import_files does the reading.
 */
#include "views/checked_import.hpp"

#include "data/heating_ramp.hpp"
#include "data/tgdata.hpp"
#include "window/checked_files.hpp"

namespace kinvera::views {

std::optional<ImportedFiles> import_checked(const window::MainWindow& window) {
  std::vector<std::string> names = window::checked_files(window);
  if (names.size() < data::kMinimumFiles) return std::nullopt;
  return import_files(window, std::move(names));
}

std::optional<ImportedFiles> import_files(const window::MainWindow& window,
                                          std::vector<std::string> names) {
  // A list of paths, so that a path with a comma stays one path.
  std::vector<std::string> paths;
  py::list files_paths;
  for (const std::string& name : names) {
    paths.push_back(window.file_path(name));
    files_paths.append(paths.back());
  }
  const data::RowOrigins origins;
  const py::tuple result = window.method("ImportTGData")(files_paths);
  ImportedFiles files{std::move(names), result[0], result[1], {}};
  // Leaving on a count that differs from the names keeps index k below valid for names, paths and
  // runs alike.
  if (data::file_count(files.tgdata, files.lines_eachfile) != files.size()) return std::nullopt;
  files.runs = data::runs_from_tgdata(files.tgdata, files.lines_eachfile);
  for (size_t k = 0; k < files.size(); ++k) {
    numerics::Run& run = files.runs[k];
    // Name and origin go in before the finite check, because its message is built from the run.
    run.name = files.names[k];
    run.origin = origins.of(k, paths[k], run.size());
    data::require_finite(run, data::test_file(run, k));
  }
  return files;
}

}  // namespace kinvera::views
