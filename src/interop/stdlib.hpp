// The interpreter's standard library, where the tool relies on its exact behaviour.
#pragma once

#include <string>

#include "interop/py.hpp"

namespace kinvera::interop {

// random.shuffle of the interpreter, unseeded.
void shuffle(py::list list);

// shutil.copy into a folder: copies a file, content and permission bits, under its own name into
// `folder`, and replaces a file of that name. The copy appears whole or not at all. A copy that
// cannot be written (a full disk, a read-only folder, a file where the folder should be) raises
// the OSError of its errno, told as `kind`: "the method document …/方法描述.docx could not be
// written: the disk is full". An error of the source passes on as it is.
void copy_into(const std::string& source, const std::string& folder, const std::string& kind);

// Opens a file or folder with the system's default application (os.startfile); where that fails,
// starts "xdg-open" with the path, without a shell and without waiting for it.
void open_with_default_application(const std::string& path);

}  // namespace kinvera::interop
