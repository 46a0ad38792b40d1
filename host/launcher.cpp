// corvane: starts the host with a tool. Embeds the interpreter, makes the host module and the
// tool folder importable, and runs the tool until its last main window closes.
//
//   corvane [--toolbox DIR] [--module NAME]
//
// DIR defaults to ../Kinvera beside this program, NAME to Kinvera.
#include <pybind11/embed.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace py = pybind11;
namespace fs = std::filesystem;

int main(int argc, char** argv) {
  fs::path self = fs::canonical("/proc/self/exe").parent_path();
  fs::path toolbox = self / ".." / "Kinvera";
  std::string module = "Kinvera";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--toolbox" && i + 1 < argc) {
      toolbox = argv[++i];
    } else if (a == "--module" && i + 1 < argc) {
      module = argv[++i];
    } else if (a == "-h" || a == "--help") {
      std::printf("usage: corvane [--toolbox DIR] [--module NAME]\n");
      return 0;
    } else {
      std::fprintf(stderr, "corvane: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  toolbox = fs::absolute(toolbox).lexically_normal();
  // File names and the standard streams are UTF-8 whatever the locale: the interpreter would
  // otherwise take ASCII from the C locale that a program starts in, and no folder or file whose
  // name is not ASCII could be opened.
  PyPreConfig preconfig;
  PyPreConfig_InitIsolatedConfig(&preconfig);
  preconfig.isolated = 0;
  preconfig.use_environment = 1;
  preconfig.utf8_mode = 1;
  if (const PyStatus status = Py_PreInitialize(&preconfig); PyStatus_Exception(status)) {
    std::fprintf(stderr, "corvane: the interpreter cannot start: %s\n",
                 status.err_msg ? status.err_msg : "unknown error");
    return 1;
  }
  int rc = 1;
  {
    py::scoped_interpreter interpreter;
    try {
      py::list path = py::module_::import("sys").attr("path");
      path.insert(0, toolbox.string());
      path.insert(0, self.string());
      py::module_ host = py::module_::import("Corvane");
      rc = host.attr("_host").attr("main")(toolbox.string(), module).cast<int>();
    } catch (py::error_already_set& e) {
      std::fprintf(stderr, "corvane: %s\n", e.what());
    }
  }
  return rc;
}
