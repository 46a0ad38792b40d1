// The interpreter's threads, for work that goes on after a window handler has returned.
#pragma once

#include "interop/py.hpp"

namespace kinvera::interop {

// threading.Thread(target=target, args=args): not a daemon, so the interpreter waits for it at
// shutdown.
class Thread {
 public:
  Thread(py::object target, py::tuple args);
  void start() const;

 private:
  py::object thread_;
};

}  // namespace kinvera::interop
