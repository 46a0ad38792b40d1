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

void import_libraries() {
  for (const LibraryName& lib : kLibraries) {
    interop::tool::set_global(lib.global, interop::tool::import(lib.module, lib.attribute));
  }
  // Figures go to files only: the off-screen backend before pyplot is imported.
  interop::tool::use_offscreen_figures();
  interop::tool::set_global("plt", interop::tool::import("matplotlib.pyplot"));
}

void set_up_folders() {
  const std::string tool_folder = host::toolbox_path(interop::tool::kModuleName);
  interop::tool::set_global("projectpath", py::str(tool_folder));
  const std::string image_folder =
      (std::filesystem::path(host::toolbox_path(interop::tool::kModuleName)) / "image").string();
  interop::tool::set_global("imagepath", py::str(image_folder));
  // The host is asked, as it always was; the folder is made whenever it is missing, since every
  // figure is saved into it. A folder that cannot be made does not stop the load.
  host::directory_exists(image_folder);
  std::error_code ignored;
  std::filesystem::create_directories(image_folder, ignored);

  interop::tool::append_module_path(tool_folder);
  interop::tool::set_global("make_smoothing_spline",
                            interop::tool::import("smooth_module", "make_smoothing_spline"));
  interop::tool::stop_writing_bytecode();
}

void run_app() {
  try {
    host::Form window(interop::tool::global("Kinvera")());
    window.show();
  } catch (py::error_already_set& error) {
    if (!error.matches(PyExc_SystemExit)) throw;
  }
}

void run_body(py::module_ module) {
  interop::tool::set_module(module);
  interop::tool::import_public_names(host::module());
  import_libraries();
  set_up_folders();
  interop::tool::set_global("rlock", interop::tool::global("RLock")());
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
