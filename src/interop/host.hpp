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

// Any host control or form.
class Control {
 public:
  // The control or sub-window held by a window under `name`.
  static Control child(py::handle window, const char* name);

  Control() = default;
  explicit Control(py::object object) : object_(std::move(object)) {}
  // The control that the host hands a handler, checked: a TypeError names the argument when it
  // has no caption ("sender must be a button, not int").
  static Control handed(py::object object, const std::string& name, const char* kind);

  py::object object() const { return object_; }

  void set(const char* property, py::handle value) const;
  py::object get(const char* property) const;
  template <typename T>
  T get_as(const char* property) const {
    return get(property).cast<T>();
  }

  std::string name() const { return get_as<std::string>("Name"); }
  std::string caption() const { return get_as<std::string>("Caption"); }
  void set_caption(const std::string& text) const { set("Caption", py::str(text)); }
  bool visible() const { return get_as<bool>("Visible"); }
  void set_visible(bool shown) const { set("Visible", py::bool_(shown)); }
  int width() const { return get_as<int>("Width"); }
  int height() const { return get_as<int>("Height"); }

  // Attaches a handler to an event property; None detaches.
  void set_handler(const char* event, py::handle handler) const { set(event, handler); }
  void refresh() const;
  void show() const;
  void close() const;

  // Lists of texts: Items.Assign / Lines.Assign.
  void assign_items(const std::vector<std::string>& texts) const;
  void assign_lines(const std::vector<std::string>& texts) const;

 protected:
  py::object object_;
};

class Form : public Control {
 public:
  using Control::Control;
  void log_ok(const std::string& text) const;
  // The host's translation of a text, as the host returns it.
  py::object translate(py::handle section, py::handle text) const;
  bool configuration_loaded() const { return get_as<bool>("IsConfigurationLoaded"); }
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
  int item_index() const { return get_as<int>("ItemIndex"); }
  std::string text() const { return get_as<std::string>("Text"); }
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
