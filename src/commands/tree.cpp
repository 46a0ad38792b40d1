/*
 * Builds the fixed nodes of the project tree in one pass and gives them icons and check boxes in a
 * second. `tree_init` has to run first, since `tree_init2` reaches each node by its position and
 * not by its text. The order in which nodes are added is therefore a contract between the two:
 * moving or inserting a node means changing the indices below. The node texts matter too, because
 * the selection handler in tree_select.cpp picks its action by them.
 */
#include "commands/tree.hpp"

#include "window/main_window.hpp"

namespace kinvera::commands {
namespace {

using window::host::TreeNode;

constexpr std::array<const char*, 3> kAxisTexts{"Time", "Temperature", "log Time"};
constexpr std::array<const char*, 5> kExportTexts{"Signal", "Conversion", "Conversion Rate",
                                                  "MassConvtoTemp", "Model-Free"};
// Icons of the five export nodes, by position; their axis children take the parent's icon.
constexpr std::array<int, 5> kExportIcons{180, 289, 446, 447, 325};

void decorate(const TreeNode& node, int icon, bool keep_box) {
  node.set_icon(icon);
  if (!keep_box) node.remove_check_box();
}

}  // namespace

void tree_init(py::object self) {
  window::MainWindow window(self);
  py::list methods;
  for (const char* name : kMethodNames) methods.append(name);
  window.set_attr("TV1_Ana_MF", methods);

  auto tree = window.tree();
  tree.add_root("Project");
  // The top item need not be the node just added, so the siblings are walked until "Project" turns
  // up. If none does, only `TV1_Ana_MF` has been set and no child is added.
  TreeNode root = tree.top_item();
  while (root && root.text() != "Project") root = root.next_sibling();
  if (!root) return;

  TreeNode source = tree.add_child(root, "Source Data");
  tree.add_child(source, "Add new");
  tree.add_child(source, "Clear");
  source.set_expanded(true);

  TreeNode analysis = tree.add_child(root, "Model-Free Analysis");
  for (const char* name : kMethodNames) tree.add_child(analysis, name);
  analysis.set_expanded(true);

  TreeNode exports = tree.add_child(root, "Select Method Export Data");
  for (size_t p = 0; p < kExportTexts.size(); ++p) {
    TreeNode node = tree.add_child(exports, kExportTexts[p]);
    // Only "Signal", "Conversion" and "Conversion Rate" (positions 0 to 2) get the three axis
    // children; "MassConvtoTemp" stays a leaf.
    if (p < 3) {
      for (const char* axis : kAxisTexts) tree.add_child(node, axis);
    }
    if (node.text() == "Model-Free") {
      for (const char* name : kMethodNames) tree.add_child(node, name);
    }
  }
  root.set_expanded(true);
  exports.set_expanded(true);
}

void tree_init2(py::object self) {
  window::MainWindow window(self);
  auto tree = window.tree();
  tree.set("Images", window::host::image_list_16px());

  TreeNode root = tree.top_item();
  decorate(root, 79, false);
  root.set_checked_state(0);

  TreeNode source = root.item(0);
  decorate(source, 101, false);
  decorate(source.item(0), 224, false);
  decorate(source.item(1), 226, false);

  TreeNode analysis = root.item(1);
  decorate(analysis, 325, false);
  for (int i = 0; i < analysis.count(); ++i) decorate(analysis.item(i), 60, false);

  TreeNode exports = root.item(2);
  decorate(exports, 27, false);
  // The export nodes get an icon only and don't go through `decorate`, so their check boxes are
  // not removed.
  for (int p = 0; p < 5; ++p) exports.item(p).set_icon(kExportIcons[p]);
  // The first three export nodes have the same axis children, so the count of the first serves for
  // all three.
  const int axis_count = exports.item(0).count();
  for (int i = 0; i < axis_count; ++i) {
    for (int p = 0; p < 3; ++p) exports.item(p).item(i).set_icon(kExportIcons[p]);
  }
  TreeNode model_free = exports.item(4);
  for (int i = 0; i < model_free.count(); ++i) model_free.item(i).set_icon(325);
}

}  // namespace kinvera::commands
