// Files that the tool writes, into the user's folders and into its own image folder, appear under
// their names whole or not at all. Each is written beside its target under a scratch name and then
// renamed over it, so that a full disk or a failing writer leaves the file that was there byte for
// byte. A failure removes the scratch file and names the target, never the scratch.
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

// The longest file name, in bytes, that the file system of `folder` takes: its own answer where
// the system gives one, else 255.
size_t name_limit(const std::filesystem::path& folder);

// A scratch name beside a target named `file_name` that no other write uses at the same time:
// "." + the target's name + a token + ".tmp", within `limit` bytes. Of a long name the scratch
// keeps only the start (never cut inside a UTF-8 character); the target keeps its whole name.
std::string scratch_name(const std::string& file_name, size_t limit);

// Writes a text file through `write` (text mode: "\n" is the platform's line end). Needs no
// interpreter, so it may run without the interpreter's lock. Throws std::system_error whose
// what() starts with the target's path.
void write_whole(const std::filesystem::path& target,
                 const std::function<void(std::ostream&)>& write);

// The same for a writer of the interpreter that takes a path (a workbook's save, a file copy):
// `save` is called with the scratch path. An OSError about the scratch file is raised again as the
// same error about `target`.
void save_whole(const std::string& target, const std::function<void(py::object scratch)>& save);

// Why a write failed, in the user's words: "the disk is full" for no space, a quota or a file
// size limit (also where lxml, inside openpyxl, reports it as "SerialisationError: IO_WRITE"),
// the system's reason for another OSError ("permission denied"), else the error's own text.
std::string write_failure_reason(const py::error_already_set& error);

// A file of the tool's own that could not be written. To the interpreter it stays the error as it
// was raised (pybind11 passes it on unchanged); to the user it names the file and says why.
class WriteFailure : public py::error_already_set {
 public:
  // Takes the interpreter's error that is set now; `kind` names the file: "the figure".
  WriteFailure(std::string kind, std::string path, std::string reason);

  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }
  // "the figure /…/image/KAS.png could not be written: the disk is full"
  std::string message() const;

 private:
  std::string kind_;
  std::string path_;
  std::string reason_;
};

// Raises `error`, caught from a write of `path`, again as its WriteFailure.
[[noreturn]] void raise_write_failure(py::error_already_set& error, std::string kind,
                                      std::string path);

// For a failure that reaches the user as it is raised: raises `error`, an OSError caught from a
// write of `path`, again as an OSError of the same type and errno whose text is a WriteFailure's
// message. `reason` stands for write_failure_reason's words where the caller knows better.
[[noreturn]] void raise_told_os_error(py::error_already_set& error, const std::string& kind,
                                      const std::string& path, std::string reason = {});

}  // namespace kinvera::interop
