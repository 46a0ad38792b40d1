// The test files that take part: the checked file nodes of the project tree.
#pragma once

#include <string>
#include <vector>

#include "window/main_window.hpp"

namespace kinvera::window {

// The node "Add new", whose children are the file nodes: first child of the first child of the
// tree's top node.
host::TreeNode file_list_node(const MainWindow& window);

// Names (file name with extension) of the checked file nodes, in node order.
std::vector<std::string> checked_files(const MainWindow& window);

}  // namespace kinvera::window
