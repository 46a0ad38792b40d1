/*
 * Makes Python classes at load time and wraps methods so that fixed steps run around them.
 * ClassBuilder creates the class first, and members are then stored on the finished class.
 * wrap_method puts a callable into a WrappedMethod, whose type must already have been registered
 * by register_wrapped_method_type, or the cast to Python fails.
 */
#include "interop/classes.hpp"

namespace kinvera::interop {
namespace {

struct WrappedMethod {
  py::object func;
  Around around;
};

}  // namespace

ClassBuilder::ClassBuilder(py::handle base, const std::string& name,
                           const std::string& module_name) {
  py::dict ns;
  ns["__module__"] = module_name;
  ns["__qualname__"] = name;
  if (base.is_none()) {
    cls_ = py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(&PyType_Type))(
        name, py::tuple(), ns);
  } else {
    // The class of the base is called with name, bases and namespace, as a class statement with
    // this one base would do.
    py::object metaclass =
        py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(Py_TYPE(base.ptr())));
    cls_ = metaclass(name, py::make_tuple(base), ns);
  }
}

py::object ClassBuilder::own_member(const char* name) const {
  // Reading the class dictionary skips inherited members and gives the stored object itself, where
  // getattr could return a bound or computed value.
  py::dict members = cls_.attr("__dict__");
  return members.contains(name) ? py::object(members[name]) : py::object(py::none());
}

void register_wrapped_method_type(py::module_ module) {
  // dynamic_attr gives instances a dictionary, which functools.wraps needs to store __name__,
  // __wrapped__ and the other copied attributes.
  py::class_<WrappedMethod>(module, "_WrappedMethod", py::dynamic_attr(), py::module_local())
      .def("__call__",
           [](WrappedMethod& self, py::args args, py::kwargs kwargs) {
             if (args.empty()) throw py::type_error("a wrapped method needs its instance");
             // The lambda refers to local arguments, so around must run it before returning and
             // must not keep it.
             self.around(args[0], [&] { self.func(*args, **kwargs); });
           })
      .def(
          "__get__",
          [](py::object self, py::object instance, py::object /*owner*/) -> py::object {
            if (instance.is_none()) return self;
            static PyObject* method_type = reinterpret_cast<PyObject*>(&PyMethod_Type);
            // Binding makes Python pass the instance as the first argument, which __call__ hands
            // to around as self.
            return py::reinterpret_borrow<py::object>(method_type)(self, instance);
          },
          py::arg("instance"), py::arg("owner") = py::none());
}

py::object wrap_method(py::object func, Around around, const std::string& qualname) {
  py::object wrapper = py::cast(WrappedMethod{func, std::move(around)});
  static py::handle wraps = py::object(py::module_::import("functools").attr("wraps")).release();
  py::object wrapped = wraps(func)(wrapper);
  // Set after wraps, which would otherwise overwrite it with func's own qualified name.
  if (!qualname.empty()) wrapped.attr("__qualname__") = qualname;
  return wrapped;
}

std::string ClassBuilder::qualname_of(const char* member) const {
  return cls_.attr("__qualname__").cast<std::string>() + "." + member;
}

}  // namespace kinvera::interop
