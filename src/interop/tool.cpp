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

std::string project_path() {
  return module().attr("projectpath").cast<std::string>();
}
std::string image_path() {
  return module().attr("imagepath").cast<std::string>();
}
std::string image_file(const std::string& file_name) {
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

}  // namespace kinvera::interop::tool
