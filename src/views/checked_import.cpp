#include "views/checked_import.hpp"

#include "data/tgdata.hpp"
#include "window/checked_files.hpp"

namespace kinvera::views {

std::optional<ImportedFiles> import_checked(const window::MainWindow& window) {
  std::vector<std::string> names = window::checked_files(window);
  if (names.size() < kMinimumFiles) return std::nullopt;
  return import_files(window, std::move(names));
}

std::optional<ImportedFiles> import_files(const window::MainWindow& window,
                                          std::vector<std::string> names) {
  const py::dict paths = window.file_paths();
  std::string joined;
  for (size_t k = 0; k < names.size(); ++k) {
    if (k > 0) joined += ",";
    joined += py::str(paths[py::str(names[k])]).cast<std::string>();
  }
  const py::tuple result = window.method("ImportTGData")(joined);
  ImportedFiles files{std::move(names), result[0], result[1], {}};
  if (data::file_count(files.tgdata, files.lines_eachfile) != files.size()) return std::nullopt;
  files.runs = data::runs_from_tgdata(files.tgdata, files.lines_eachfile);
  return files;
}

}  // namespace kinvera::views
