// The fixed structure of the project tree.
#pragma once

#include <array>

#include "interop/py.hpp"

namespace kinvera::commands {

// The seven methods, in the order of both method groups of the tree.
inline constexpr std::array<const char*, 7> kMethodNames{
    "ASTM E698",        "ASTM E2890",  "ASTM E1641", "Friedman", "Kissinger-Akahira-Sunose",
    "Ozawa-Flynn-Wall", "Kinetic NOpt"};

void tree_init(py::object self);   // the nodes
void tree_init2(py::object self);  // image list, icons and check boxes

}  // namespace kinvera::commands
