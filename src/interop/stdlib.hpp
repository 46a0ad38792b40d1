// The interpreter's standard library, where the tool relies on its exact behaviour.
#pragma once

#include <string>

#include "interop/py.hpp"

namespace kinvera::interop {

// random.shuffle of the interpreter, unseeded.
void shuffle(py::list list);

// shutil.copy: copies a file into a folder (or onto a path), content and permission bits, and
// replaces a file of that name. The copy appears whole or not at all.
void copy_file(const std::string& source, const std::string& target);

// Opens a file or folder with the system's default application (os.startfile); where that fails,
// starts "xdg-open" with the path, without a shell and without waiting for it.
void open_with_default_application(const std::string& path);

}  // namespace kinvera::interop
