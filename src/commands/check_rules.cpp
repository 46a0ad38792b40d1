/*
 * Handles a tick in the project tree in two phases: one handler answers whether the change may
 * happen, the other brings the export children and the chart in line with the new state. For the
 * raw overview the window keeps two parallel lists, a name and its curve sharing one index, so
 * both are edited together.
 */
#include "commands/check_rules.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "data/import.hpp"
#include "views/redraw.hpp"
#include "window/checked_files.hpp"
#include "window/main_window.hpp"
#include "window/view_records.hpp"

namespace kinvera::commands {
namespace {

using window::MainWindow;
namespace host = window::host;

constexpr int kChecked = 2;
constexpr std::array<const char*, 4> kExportGroups{"Signal", "Conversion", "Conversion Rate",
                                                   "Model-Free"};

// A check state from the tree: 1 unchecked, 2 checked.
bool is_checked(py::handle state, const char* name) {
  return interop::to_whole_number(state, name) == kChecked;
}

long position_of(const std::vector<std::string>& names, const std::string& name) {
  const auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<long>(it - names.begin());
}

// Keeps the shown curves (CvCurve1) and their names (fileArr2) in step with a file's box.
void follow_file_box(const MainWindow& window, const std::string& name, bool checked) {
  const std::vector<std::string> all = window.texts_attr("fileArr");
  // An empty name list is taken as every file shown and filled from fileArr before the edit.
  if (window.texts_attr("fileArr2").empty()) window.set_attr("fileArr2", py::cast(all));
  py::list shown_names = window.list_attr("fileArr2", "file names");
  py::list shown = window.list_attr("CvCurve1", "curves");
  if (checked) {
    const long i = position_of(all, name);
    shown.insert(i, window::curve_at(window, "CvSGCurve", static_cast<size_t>(i)).object());
    shown_names.insert(i, name);
  } else {
    // Looked up among the shown names, as earlier removals shift positions: with files a, b, c and
    // a hidden, c is at 1 here but at 2 in fileArr.
    long i = position_of(window.texts_attr("fileArr2"), name);
    if (i < 0) {
      window.set_attr("fileArr2", py::cast(all));
      // Fetched again because the attribute now holds a new list; the old one is no longer the
      // window's.
      shown_names = window.list_attr("fileArr2", "file names");
      i = position_of(all, name);
    }
    // Tested before either erase, so a missing curve cannot leave its name removed alone.
    if (static_cast<size_t>(i) >= py::len(shown)) {
      throw py::index_error("CvCurve1 holds no curve at position " + std::to_string(i) +
                            ", where the file " + name + " has its curve");
    }
    interop::erase_at(shown_names, i);
    interop::erase_at(shown, i);
  }
  if (window::checked_files(window).empty()) window.set_attr("CvCurve1", py::list());
}

}  // namespace

bool on_check_changing(py::object self, py::object /*sender*/, py::object node,
                       py::object new_state, py::object old_state, py::object /*allow*/) {
  MainWindow window(self);
  const host::TreeNode changing = host::TreeNode::handed(node, "Node");
  interop::to_whole_number(new_state, "NewCheckState");  // checked only: the rule reads the old one
  const bool was_checked = is_checked(old_state, "OldCheckState");
  const std::vector<std::string> checked = window::checked_files(window);
  // With a minimum of 3, unticking one of three checked files is refused (3 < 4) and one of four
  // is allowed. A node that is not a checked file, such as a group, passes.
  if (checked.size() < data::kMinimumFiles + 1 && was_checked &&
      position_of(checked, changing.text()) >= 0) {
    host::show_message("The number of selected files cannot be less than 3");
    return false;
  }
  return true;
}

void on_check_changed(py::object self, py::object /*sender*/, py::object node, py::object state) {
  MainWindow window(self);
  const host::TreeNode changed = host::TreeNode::handed(node, "Node");
  const std::string text = changed.text();
  const bool checked = is_checked(state, "CheckState");
  if (std::find(kExportGroups.begin(), kExportGroups.end(), text) != kExportGroups.end()) {
    const int count = changed.count();
    for (int i = 0; i < count; ++i) changed.item(i).set_checked(checked);
  }
  // Being listed in fileArr is what makes a node a file, and it guarantees follow_file_box a valid
  // position in that list.
  if (position_of(window.texts_attr("fileArr"), text) >= 0) {
    // The raw overview holds one curve per loaded file, so the box shows or hides that curve;
    // any other view is drawn again for the files checked now.
    if (views::raw_overview_shown(window)) {
      follow_file_box(window, text, checked);
    } else {
      views::redraw_current_view(window);
    }
  }
}

}  // namespace kinvera::commands
