#include "commands/bindings.hpp"

#include "commands/tree.hpp"

namespace kinvera::commands {

void bind(interop::ClassBuilder& kinvera) {
  kinvera.def("TreeView1Init", &tree_init);
  kinvera.def("TreeView1Init2", &tree_init2);
}

}  // namespace kinvera::commands
