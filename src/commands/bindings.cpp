/*
 * Attaches free functions to the class being built, under the method and keyword names that
 * callers in the interpreter use. The check-box handlers take the window object first and unnamed,
 * so their py::arg lists begin with the sender.
 */
#include "commands/bindings.hpp"

#include "commands/check_rules.hpp"
#include "commands/export.hpp"
#include "commands/file_list.hpp"
#include "commands/pictures.hpp"
#include "commands/step_buttons.hpp"
#include "commands/tree.hpp"
#include "commands/tree_select.hpp"

namespace kinvera::commands {

void bind(interop::ClassBuilder& kinvera) {
  kinvera.def("TreeView1Init", &tree_init);
  kinvera.def("TreeView1Init2", &tree_init2);
  kinvera.def("onTreeView1Click", &on_tree_click, py::arg("sender"));
  kinvera.def("onTreeView1Select", &on_tree_select, py::arg("treeNote"));
  kinvera.def("add_new", &add_new, py::arg("TVI"), py::arg("treeNote"));
  kinvera.def("getcheckedfile", &getcheckedfile);
  // The bool this handler returns is its answer to the change, false for a refusal; AllowChange is
  // accepted but not read.
  kinvera.def("OnCheckChanging", &on_check_changing, py::arg("sender"), py::arg("Node"),
              py::arg("NewCheckState"), py::arg("OldCheckState"), py::arg("AllowChange"));
  kinvera.def("OnCheckChanged", &on_check_changed, py::arg("sender"), py::arg("Node"),
              py::arg("CheckState"));
  kinvera.def("setdefault10", &setdefault10, py::arg("sender"));
  kinvera.def("setdefault20", &setdefault20, py::arg("sender"));
  kinvera.def("setdefault100", &setdefault100, py::arg("sender"));
  bind_pictures(kinvera);
  bind_export(kinvera);
}

}  // namespace kinvera::commands
