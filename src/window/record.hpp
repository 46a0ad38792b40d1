// A chart record (an axis record, a curve record, an auxiliary line) as the tool reads and writes
// its fields. A script can replace a record by anything, so a record that lacks a field raises a
// TypeError that names it and its class: "CvCurve1[2] must be a CvCurve with a field width, not
// int".
#pragma once

#include <string>

#include "interop/py.hpp"

namespace kinvera::window {

class Record {
 public:
  // `name` is how messages call the record ("CurveAxis_PB1", "CvCurve1[2]"), `kind` its class.
  Record(py::object object, std::string name, const char* kind)
      : object_(std::move(object)), name_(std::move(name)), kind_(kind) {}

  py::object object() const { return object_; }
  const std::string& name() const { return name_; }
  // "CvCurve1[2].width": how messages call a field.
  std::string field_name(const char* field) const { return name_ + "." + field; }

  py::object get(const char* field) const;
  void set(const char* field, py::handle value) const;

 private:
  [[noreturn]] void refuse(const char* field) const;

  py::object object_;
  std::string name_;
  const char* kind_;
};

// "CvCurve1[2]": entry `index` of the list called `list`.
std::string entry_name(const std::string& list, size_t index);

}  // namespace kinvera::window
