/*
 * Keeps one pointer to the tool module and reads its attributes afresh on each access, so a global
 * rebound in Python is seen by the next call. set_module must come first, since the accessors go
 * through module(), which throws while the pointer is null. The remaining helpers change
 * interpreter-wide settings.
 */
#include "interop/tool.hpp"

#include <filesystem>

namespace kinvera::interop::tool {
namespace {
PyObject* g_module = nullptr;  // borrowed: the interpreter keeps the module for the process
}

void set_module(py::module_ module) {
  g_module = module.ptr();
}

py::module_ module() {
  if (g_module == nullptr) throw std::logic_error("the tool module is not loaded");
  return py::reinterpret_borrow<py::module_>(g_module);
}

std::string image_path() {
  return to_text(module().attr("imagepath"), "imagepath");
}
std::string image_file(const std::string& file_name) {
  // An absolute file_name would replace the image folder, by the rule of the path operator `/`, so
  // pass a bare name.
  return (std::filesystem::path(image_path()) / file_name).string();
}
py::object smoothing_spline() {
  return module().attr("make_smoothing_spline");
}
py::object rlock() {
  return module().attr("rlock");
}
void run_locked(const std::function<void()>& call) {
  py::object lock = rlock();
  lock.attr("acquire")();
  try {
    // The call runs after acquire has succeeded, so neither release below can meet a lock that
    // this call did not take.
    call();
  } catch (...) {
    lock.attr("release")();
    throw;
  }
  lock.attr("release")();
}

py::object record_class(const char* name) {
  return module().attr(name);
}

void set_global(const char* name, py::handle value) {
  module().attr(name) = value;
}
py::object global(const char* name) {
  return module().attr(name);
}

py::object import(const char* module_name, const char* attribute) {
  py::module_ imported = py::module_::import(module_name);
  return *attribute ? py::object(imported.attr(attribute)) : py::object(imported);
}

void import_public_names(py::module_ from) {
  py::module_ into = module();
  py::object names = py::getattr(from, "__all__", py::none());
  // Without __all__ the names come from the module's dictionary: "fit" is taken, "_fit" and
  // "__name__" are left out.
  if (names.is_none()) {
    names = py::list();
    for (py::handle name : from.attr("__dict__").attr("keys")()) {
      if (!py::str(name).cast<std::string>().starts_with("_")) names.attr("append")(name);
    }
  }
  for (py::handle name : names) into.attr(name) = from.attr(name);
}

void append_module_path(const std::string& folder) {
  // Appended last, so a module of the same name in an earlier folder of sys.path wins.
  py::module_::import("sys").attr("path").attr("append")(folder);
}

void stop_writing_bytecode() {
  // Affects later imports only; set it before importing modules that should leave no bytecode
  // files.
  py::module_::import("sys").attr("dont_write_bytecode") = true;
}

void use_offscreen_figures() {
  py::module_::import("matplotlib").attr("use")("Agg");
}

}  // namespace kinvera::interop::tool
