/*
 * Builds the controls of a window from table rows and sets their properties on the host.
 * build_controls works through the rows in order, and apply converts each value with to_object
 * before setting it. Each control becomes a window attribute before the next row is handled, so a
 * panel's row must come before the rows that name it as parent.
 */
#include "interop/controls.hpp"

#include <cstring>

namespace kinvera::interop {
namespace {

py::object to_object(const PropValue& value) {
  struct Visitor {
    py::object operator()(int v) const { return py::int_(v); }
    py::object operator()(bool v) const { return py::bool_(v); }
    py::object operator()(const char* v) const { return py::str(v); }
    py::object operator()(const std::string& v) const { return py::str(v); }
    py::object operator()(const TextSet& v) const {
      py::list list;
      for (const char* item : v.items) list.append(item);
      return list;
    }
    // Constants and the image list are looked up only when a property is applied; until then a
    // table holds just names and markers.
    py::object operator()(const Constant& v) const { return host::constant(v.name); }
    py::object operator()(const ImageList&) const { return host::image_list_16px(); }
    py::object operator()(const TextItems& v) const { return py::cast(v.items); }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace

std::vector<Prop> font(int height, const char* face, const char* color) {
  return {{"Font.Charset", Constant{"DEFAULT_CHARSET"}},
          {"Font.Color", Constant{color}},
          {"Font.Height", height},
          {"Font.Name", face},
          {"Font.Style", TextSet{}}};
}

std::vector<Prop> join(std::initializer_list<std::vector<Prop>> parts) {
  std::vector<Prop> all;
  // Order and duplicates are kept, so when two parts hold the same path, apply_all sets the later
  // value last.
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

void apply(const host::Control& target, const Prop& prop) {
  py::object value = to_object(prop.value);
  if (std::holds_alternative<TextItems>(prop.value)) {
    // The list object stays in place and takes over the texts through its Assign method; the path
    // is used whole, without splitting at a dot.
    target.object().attr(prop.path).attr("Assign")(value);
    return;
  }
  // "Font.Height" splits into the owner "Font" and the attribute "Height". Only the first dot
  // splits, so a path can reach one sub-object deep.
  const char* dot = std::strchr(prop.path, '.');
  if (dot == nullptr) {
    target.set(prop.path, value);
    return;
  }
  const std::string owner(prop.path, dot);
  py::setattr(target.object().attr(owner.c_str()), dot + 1, value);
}

void apply_all(const host::Control& target, std::span<const Prop> props) {
  for (const Prop& prop : props) apply(target, prop);
}

void build_controls(py::handle window, std::span<const ControlRow> rows) {
  for (const ControlRow& row : rows) {
    host::Control control(host::control_class(row.cls)(window));
    py::setattr(window, row.name, control.object());
    control.set("Name", py::str(row.name_text ? row.name_text : row.name));
    // The parent is found by attribute name on the window, so a name not stored yet raises here.
    // Controls built before an error stay on the window.
    control.set("Parent",
                row.parent ? window.attr(row.parent) : py::reinterpret_borrow<py::object>(window));
    control.set("Left", py::int_(row.left));
    control.set("Top", py::int_(row.top));
    control.set("Width", py::int_(row.width));
    control.set("Height", py::int_(row.height));
    // Set before the row's own properties, so a row can still choose another cursor.
    control.set("Cursor", host::constant("crArrow"));
    apply_all(control, row.props);
  }
}

}  // namespace kinvera::interop
