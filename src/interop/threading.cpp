/*
 * Wraps a Python thread object: construction only prepares it, and the target runs once start() is
 * called.
 */
#include "interop/threading.hpp"

namespace kinvera::interop {

Thread::Thread(py::object target, py::tuple args)
    : thread_(py::module_::import("threading")
                  .attr("Thread")(py::arg("target") = target, py::arg("args") = args)) {}

void Thread::start() const {
  thread_.attr("start")();
}

}  // namespace kinvera::interop
