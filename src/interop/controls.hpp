// Control tables: the windows of the tool are built from rows of property values handed to the
// host in a fixed order, so one routine builds every window.
#pragma once

#include <span>
#include <string>
#include <variant>
#include <vector>

#include "interop/host.hpp"

namespace kinvera::interop {

struct Constant {  // a host constant by name, such as clWhite
  const char* name;
};
struct ImageList {};  // the host's 16-pixel image list, asked for anew at every use
struct TextSet {      // a set value: Anchors, StyleElements, Options, Font.Style
  std::vector<const char*> items;
};
struct TextItems {  // Items.Assign / Lines.Assign of a list of texts
  std::vector<std::string> items;
};

using PropValue =
    std::variant<int, bool, const char*, std::string, TextSet, Constant, ImageList, TextItems>;

// `path` is a property ("Caption"), a property of a sub-object ("Font.Height"), or, with
// TextItems, the list that is assigned ("Items", "Lines").
struct Prop {
  const char* path;
  PropValue value;
};

// The five font properties in the order the windows set them.
std::vector<Prop> font(int height, const char* face, const char* color = "clWindowText");

struct ControlRow {
  const char* name;    // attribute of the window, also the control's Name
  const char* cls;     // host control class
  const char* parent;  // attribute name of the parent panel, or nullptr for the window itself
  int left, top, width, height;
  std::vector<Prop> props;          // after Name, Parent, geometry and Cursor, in this order
  const char* name_text = nullptr;  // Name, when it differs from the attribute name
};

void apply(const host::Control& target, const Prop& prop);
void apply_all(const host::Control& target, std::span<const Prop> props);

// Creates each control with `window` as its owner, stores it as the window attribute of its name
// and sets its properties. Stops at the first property the host rejects, with that error.
void build_controls(py::handle window, std::span<const ControlRow> rows);

// Concatenates property lists, for rows that splice a font into their other properties.
std::vector<Prop> join(std::initializer_list<std::vector<Prop>> parts);

}  // namespace kinvera::interop
