#include "window/checked_files.hpp"

namespace kinvera::window {

host::TreeNode file_list_node(const MainWindow& window) {
  return window.tree().top_item().item(0).item(0);
}

std::vector<std::string> checked_files(const MainWindow& window) {
  const host::TreeNode files = file_list_node(window);
  std::vector<std::string> names;
  const int count = files.count();
  for (int i = 0; i < count; ++i) {
    const host::TreeNode node = files.item(i);
    if (node.checked()) names.push_back(node.text());
  }
  return names;
}

}  // namespace kinvera::window
