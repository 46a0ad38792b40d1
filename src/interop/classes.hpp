// Classes of the tool made at load time: a window class takes its base from the host and is made
// by that base's own metaclass; its methods are pybind11 functions bound to it afterwards.
#pragma once

#include <functional>
#include <string>

#include "interop/py.hpp"

namespace kinvera::interop {

class ClassBuilder {
 public:
  // `base` None makes a plain class without a base.
  ClassBuilder(py::handle base, const std::string& name, const std::string& module_name);

  py::object cls() const { return cls_; }

  template <typename F, typename... Extra>
  ClassBuilder& def(const char* name, F&& f, const Extra&... extra) {
    py::cpp_function fn(std::forward<F>(f), py::name(name), py::is_method(cls_),
                        py::sibling(py::getattr(cls_, name, py::none())), extra...);
    py::setattr(cls_, name, fn);
    return *this;
  }

  // The constructor. pybind11 takes a function named "__init__" for one of its own constructors,
  // so it is made under another name and stored under "__init__".
  template <typename F, typename... Extra>
  ClassBuilder& def_init(F&& f, const Extra&... extra) {
    py::cpp_function fn(std::forward<F>(f), py::name("construct"), py::is_method(cls_), extra...);
    py::setattr(cls_, "__init__", fn);
    return *this;
  }

  // "Class.member".
  std::string qualname_of(const char* member) const;

  // A member stored on the class itself (not inherited), or None.
  py::object own_member(const char* name) const;

  ClassBuilder& set_member(const char* name, py::handle value) {
    py::setattr(cls_, name, value);
    return *this;
  }

 private:
  py::object cls_;
};

// A window class of the host's form class `base` whose constructor takes the owning window:
// `construct(self, parent)`.
template <typename F>
py::object form_class(py::handle base, const char* name, const std::string& module_name,
                      F&& construct) {
  ClassBuilder builder(base, name, module_name);
  builder.def_init(std::forward<F>(construct), py::arg("parent"));
  return builder.cls();
}

// Runs the wrapped call between fixed steps. `call` invokes the wrapped method with the original
// arguments; its result is dropped.
using Around = std::function<void(py::handle self, const std::function<void()>& call)>;

// A method that runs `around` the method `func`. Like functools.wraps, it carries func's name,
// qualified name, module, documentation and attributes and keeps func as __wrapped__; bound to an
// instance it behaves as a method of it, and it returns None.
// `qualname` (such as "Kinvera.draw_KAS"), when given, replaces the qualified name taken from func.
py::object wrap_method(py::object func, Around around, const std::string& qualname = {});

// Registers the type behind wrap_method; called once from the module body.
void register_wrapped_method_type(py::module_ module);

}  // namespace kinvera::interop
