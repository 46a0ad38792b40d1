// Typed handles on the host application: its application object, message box, constants and the
// controls that the tool builds on its windows. Every attribute name of the host is spelled here
// (and in the control table of controls.hpp), nowhere else.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "interop/py.hpp"

namespace kinvera::interop::host {

// The host's scripting module, imported once.
py::module_ module();
py::object app();
py::object constant(const char* name);  // clWhite, crArrow, DEFAULT_CHARSET, ...
py::object control_class(const char* name);

void show_message(const std::string& text);
std::string toolbox_path(const std::string& tool_name);
bool directory_exists(const std::string& path);
py::object image_list_16px();
// The open-files dialog: nothing when cancelled, else the chosen full paths.
std::optional<std::vector<std::string>> open_files_dialog(const std::string& title,
                                                          const std::string& folder,
                                                          const std::string& filter);
// The select-folder dialog: nothing when cancelled.
std::optional<std::string> select_directory_dialog();
py::object save_file_dialog(const std::string& title, const std::string& folder,
                            const std::string& filter, const std::string& file_name);
void enter_main_thread_task(const std::string& text);
void leave_main_thread_task();

// Any host control or form. `label` is how messages call it ("PaintBox1", "pb1"): the properties
// it reads back are converted by name, as a script may have set them or handed in another object
// ("pb1.Height must be a whole number from -2147483648 to 2147483647, not the text '5'").
class Control {
 public:
  // The control or sub-window held by a window under `name`.
  static Control child(py::handle window, const char* name);

  Control() = default;
  explicit Control(py::object object, std::string label = "a control")
      : object_(std::move(object)), label_(std::move(label)) {}
  // The control that the host hands a handler, checked: a TypeError names the argument when it
  // has no `member` ("sender must be a button, not int").
  static Control handed(py::object object, const std::string& name, const char* kind,
                        const char* member = "Caption");

  py::object object() const { return object_; }
  const std::string& label() const { return label_; }

  void set(const char* property, py::handle value) const;
  py::object get(const char* property) const;

  std::string name() const { return text_property("Name"); }
  std::string caption() const { return text_property("Caption"); }
  void set_caption(const std::string& text) const { set("Caption", py::str(text)); }
  bool visible() const { return truth_property("Visible"); }
  void set_visible(bool shown) const { set("Visible", py::bool_(shown)); }
  int width() const { return int_property("Width"); }
  int height() const { return int_property("Height"); }

  // Attaches a handler to an event property; None detaches.
  void set_handler(const char* event, py::handle handler) const { set(event, handler); }
  void refresh() const;
  void show() const;
  void close() const;

  // Lists of texts: Items.Assign / Lines.Assign.
  void assign_items(const std::vector<std::string>& texts) const;
  void assign_lines(const std::vector<std::string>& texts) const;

 protected:
  int int_property(const char* property) const;
  std::string text_property(const char* property) const;
  bool truth_property(const char* property) const;
  std::string property_name(const char* property) const { return label_ + "." + property; }

  py::object object_;
  std::string label_;
};

class Form : public Control {
 public:
  using Control::Control;
  void log_ok(const std::string& text) const;
  // The host's translation of a text, as the host returns it.
  py::object translate(py::handle section, py::handle text) const;
  bool configuration_loaded() const { return truth_property("IsConfigurationLoaded"); }
  void end_ui_auto_creation() const;
  py::object register_toolbar_button(const std::string& caption, int image_index) const;
};

class StringGrid : public Control {
 public:
  using Control::Control;
  void set_cell(int col, int row, const std::string& text) const;
};

class CheckListBox : public Control {
 public:
  using Control::Control;
  void set_checked(int index, bool state) const;
};

class ImageControl : public Control {
 public:
  using Control::Control;
  void load_picture(const std::string& path) const;
};

class ComboBox : public Control {
 public:
  using Control::Control;
  int item_index() const { return int_property("ItemIndex"); }
  std::string text() const { return text_property("Text"); }
  void set_item_index(int index) const { set("ItemIndex", py::int_(index)); }
};

class TreeNode {
 public:
  TreeNode() = default;
  explicit TreeNode(py::object node) : node_(std::move(node)) {}
  // The node that the host hands a handler, checked as Control::handed checks a control.
  static TreeNode handed(py::object node, const std::string& name);
  explicit operator bool() const { return node_ && py::bool_(node_); }
  py::object object() const { return node_; }

  std::string text() const;
  int count() const;
  TreeNode item(int index) const;
  TreeNode next_sibling() const;
  void delete_children() const;
  bool checked() const;
  void set_checked(bool state) const;
  bool focused() const;
  void set_expanded(bool expanded) const;
  void set_icon(int index) const;  // ImageIndex and SelectedIndex alike
  void remove_check_box() const;   // CheckState "ncsNone"
  void set_checked_state(int state) const;

 private:
  py::object node_;
};

class TreeView : public Control {
 public:
  using Control::Control;
  TreeNode add_root(const std::string& text) const;
  TreeNode add_child(const TreeNode& parent, const std::string& text) const;
  TreeNode top_item() const;
  TreeNode selected() const;
  void clear_selection() const;
};

}  // namespace kinvera::interop::host
