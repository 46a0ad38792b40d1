// Files that the tool writes into the user's folders appear under their names whole or not at
// all. Each is written beside its target under a scratch name and then renamed over it, so that a
// full disk or a failing writer leaves the file that was there byte for byte. A failure removes
// the scratch file and names the target, never the scratch.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "interop/py.hpp"

namespace kinvera::interop {

// Paths are UTF-8 texts in the interpreter; these convert them on every platform.
std::filesystem::path native_path(const std::string& text);
std::string path_text(const std::filesystem::path& path);

// A scratch name beside `target` that no other write uses at the same time: "." + the target's
// name + a token + ".tmp".
std::string scratch_name(const std::string& file_name);

// Writes a text file through `write` (text mode: "\n" is the platform's line end). Needs no
// interpreter, so it may run without the interpreter's lock. Throws std::system_error whose
// what() starts with the target's path.
void write_whole(const std::filesystem::path& target,
                 const std::function<void(std::ostream&)>& write);

// The same for a writer of the interpreter that takes a path (a workbook's save, a file copy):
// `save` is called with the scratch path. An OSError about the scratch file is raised again as the
// same error about `target`.
void save_whole(const std::string& target, const std::function<void(py::object scratch)>& save);

}  // namespace kinvera::interop
