#include "data/bindings.hpp"

#include "data/smoothing.hpp"

namespace kinvera::data {

void bind(interop::ClassBuilder& kinvera) {
  kinvera.def("slfsmooth", &slfsmooth, py::arg("x"), py::arg("y"), py::arg("option") = py::none(),
              py::arg("para") = py::none());
}

}  // namespace kinvera::data
