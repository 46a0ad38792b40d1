// The extension module Kinvera: its one exported entry point and the body that runs once when the
// interpreter loads it.
#include <Python.h>

#include <filesystem>
#include <system_error>

#include "interop/classes.hpp"
#include "interop/host.hpp"
#include "interop/tool.hpp"
#include "startup/module_body.hpp"

namespace kinvera::startup {
namespace {

namespace host = interop::host;

// Module globals bound from libraries, in import order: (global name, module, attribute or "").
struct LibraryName {
  const char* global;
  const char* module;
  const char* attribute;
};
constexpr LibraryName kLibraries[] = {
    {"np", "numpy", ""},
    {"os", "os", ""},
    {"copy", "copy", ""},
    {"time", "time", ""},
    {"re", "re", ""},
    {"openpyxl", "openpyxl", ""},
    {"Font", "openpyxl.styles", "Font"},
    {"Image2", "openpyxl.drawing.image", "Image"},
    {"math", "math", ""},
    {"random", "random", ""},
    {"sys", "sys", ""},
    {"run", "subprocess", "run"},
    {"Popen", "subprocess", "Popen"},
    {"linregress", "scipy.stats", "linregress"},
    {"expi", "scipy.special", "expi"},
    {"CubicSpline", "scipy.interpolate", "CubicSpline"},
    {"opt", "scipy.optimize", ""},
    {"wraps", "functools", "wraps"},
    {"pd", "pandas", ""},
    {"cp", "shutil", "copy"},
    {"Thread", "threading", "Thread"},
    {"RLock", "threading", "RLock"},
    {"matplotlib", "matplotlib", ""},
};

void import_host_names(py::module_ module) {
  py::module_ corvane = host::module();
  py::object names = py::getattr(corvane, "__all__", py::none());
  if (names.is_none()) {
    names = py::list();
    for (py::handle name : corvane.attr("__dict__").attr("keys")()) {
      if (!py::str(name).cast<std::string>().starts_with("_")) names.attr("append")(name);
    }
  }
  for (py::handle name : names) {
    module.attr(name) = corvane.attr(name);
  }
}

void import_libraries(py::module_ module) {
  for (const LibraryName& lib : kLibraries) {
    py::module_ imported = py::module_::import(lib.module);
    module.attr(lib.global) = *lib.attribute ? imported.attr(lib.attribute) : imported;
  }
  // Figures go to files only: the off-screen backend before pyplot is imported.
  module.attr("matplotlib").attr("use")("Agg");
  module.attr("plt") = py::module_::import("matplotlib.pyplot");
}

void set_up_folders(py::module_ module) {
  const std::string tool_folder = host::toolbox_path(interop::tool::kModuleName);
  module.attr("projectpath") = tool_folder;
  const std::string image_folder =
      (std::filesystem::path(host::toolbox_path(interop::tool::kModuleName)) / "image").string();
  module.attr("imagepath") = image_folder;
  // The host is asked, as it always was; the folder is made whenever it is missing, since every
  // figure is saved into it. A folder that cannot be made does not stop the load.
  host::directory_exists(image_folder);
  std::error_code ignored;
  std::filesystem::create_directories(image_folder, ignored);

  py::module_ sys = py::module_::import("sys");
  sys.attr("path").attr("append")(tool_folder);
  module.attr("make_smoothing_spline") =
      py::module_::import("smooth_module").attr("make_smoothing_spline");
  sys.attr("dont_write_bytecode") = true;
}

void run_app() {
  try {
    py::object window = interop::tool::module().attr("Kinvera")();
    window.attr("Show")();
  } catch (py::error_already_set& error) {
    if (!error.matches(PyExc_SystemExit)) throw;
  }
}

void run_body(py::module_ module) {
  interop::tool::set_module(module);
  import_host_names(module);
  import_libraries(module);
  set_up_folders(module);
  module.attr("rlock") = module.attr("RLock")();
  interop::register_wrapped_method_type(module);
  define_classes(module);
  module.def("run_app", &run_app, "Opens the tool's main window.");
}

int exec_module(PyObject* raw) {
  try {
    run_body(py::reinterpret_borrow<py::module_>(raw));
    return 0;
  } catch (py::error_already_set& error) {
    error.restore();
  } catch (const py::builtin_exception& error) {
    error.set_error();
  } catch (const std::invalid_argument& error) {
    PyErr_SetString(PyExc_ValueError, error.what());
  } catch (const std::exception& error) {
    PyErr_SetString(PyExc_RuntimeError, error.what());
  }
  return -1;
}

PyModuleDef_Slot g_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(&exec_module)},
    {0, nullptr},
};

PyModuleDef g_definition = {
    PyModuleDef_HEAD_INIT,
    interop::tool::kModuleName,
    "Thermogravimetry kinetics: E, A and R2 of a decomposition from runs at several heating rates.",
    0,
    nullptr,
    g_slots,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace
}  // namespace kinvera::startup

extern "C" __attribute__((visibility("default"))) PyObject* PyInit_Kinvera() {
  return PyModuleDef_Init(&kinvera::startup::g_definition);
}
