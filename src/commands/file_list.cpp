#include "commands/file_list.hpp"

#include <filesystem>
#include <string>

#include "window/checked_files.hpp"
#include "window/main_window.hpp"

namespace kinvera::commands {
namespace {

using window::MainWindow;
namespace host = window::host;

constexpr int kFileIcon = 100;

// The name under which a path is listed: its file name, or "stem (k)ext" when a file now on the
// list holds that name for another path, so that every listed name resolves to its own file. A
// name that only cleared files held is free again.
// A listed name without a path is taken too: it stays as it is.
std::string list_name(const MainWindow& window, const py::list& listed, const std::string& path) {
  const std::filesystem::path file(path);
  const std::string name = file.filename().string();
  auto taken_by_other = [&](const std::string& candidate) {
    if (!listed.contains(py::str(candidate))) return false;
    return !window.has_file_path(candidate) || window.file_path(candidate) != path;
  };
  if (!taken_by_other(name)) return name;
  const std::string stem = file.stem().string();
  const std::string extension = file.extension().string();
  for (int k = 2;; ++k) {
    const std::string candidate = stem + " (" + std::to_string(k) + ")" + extension;
    if (!taken_by_other(candidate)) return candidate;
  }
}

}  // namespace

void add_new(py::object self, py::object /*items*/, py::object node) {
  MainWindow window(self);
  // A cancelled dialog leaves the list and the chart as they were.
  const auto chosen = host::open_files_dialog("Chose a folder", "", "*.txt;*.csv;*.xlsx;*.xls");
  if (!chosen) return;

  window.set_attr("CvSGCurve", py::list());
  window.set_attr("CvCurve1", py::list());
  window.control("PaintBox4").set_visible(false);

  py::list names = window.list_attr("fileArr", "file names");
  window.texts_attr("fileArr");  // names of any other kind are refused before anything changes
  for (const std::string& path : *chosen) {
    const std::string name = list_name(window, names, path);
    window.set_file_path(name, path);
    names.append(name);
  }
  window.set_attr("fileArr2", interop::copy_list(names));

  const host::TreeNode list_node(node);
  list_node.delete_children();
  const host::TreeView tree = window.tree();
  for (const std::string& name : window.texts_attr("fileArr")) {
    const host::TreeNode file = tree.add_child(list_node, name);
    file.set_icon(kFileIcon);
    file.set_checked(true);
  }
  list_node.set_expanded(true);

  window.set_current_method("TemperatureSignal");
  window.chart_title().set_caption("");
  window.method("gridraw")();
}

void clear_files(py::object self, py::object /*clear_node*/) {
  MainWindow window(self);
  // "Clear" and "Add new" share their parent; the file nodes hang below "Add new".
  window::file_list_node(window).delete_children();
  for (const char* name : {"fileArr", "fileArr2", "CvCurve1"}) window.set_attr(name, py::list());
  window.refresh_chart();
}

py::list getcheckedfile(py::object self) {
  return py::cast(window::checked_files(MainWindow(self)));
}

}  // namespace kinvera::commands
