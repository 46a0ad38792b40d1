// The tool module's own globals, bound once by the module body: the folders, the companion
// smoothing function and the one lock of the tool.
#pragma once

#include <functional>
#include <string>

#include "interop/py.hpp"

namespace kinvera::interop::tool {

inline constexpr const char* kModuleName = "Kinvera";

// Called by the module body once the module object exists.
void set_module(py::module_ module);
py::module_ module();

std::string image_path();  // the tool folder's "image" folder, where every figure is saved
std::string image_file(const std::string& file_name);  // a figure in the image folder
py::object smoothing_spline();  // make_smoothing_spline of the companion module
py::object rlock();
// Runs `call` holding rlock (waiting, without the interpreter lock, while another thread holds it);
// the lock is released on every exit.
void run_locked(const std::function<void()>& call);
py::object record_class(const char* name);  // CvCurve, CvCurveAxis, ...

// Module globals, for the module body.
void set_global(const char* name, py::handle value);
py::object global(const char* name);
// `from module import attribute`, or the module itself when `attribute` is empty.
py::object import(const char* module, const char* attribute = "");
// Binds every public name of `from` (its __all__, else the names without a leading underscore).
void import_public_names(py::module_ from);
void append_module_path(const std::string& folder);
void stop_writing_bytecode();
// Selects matplotlib's off-screen backend; pyplot must be imported after this.
void use_offscreen_figures();

}  // namespace kinvera::interop::tool
