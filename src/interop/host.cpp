/*
 * Forwards C++ calls to Python attributes of the host, turning arguments into Python objects and
 * results into C++ values or new handles. Free functions go through module(), most of them by way
 * of app(); the methods of the handle classes act on the object each handle holds. Property reads
 * on a Control are converted under a label, so that an error can name the property. Exceptions
 * raised by the host pass to the caller, who must hold the interpreter lock.
 */
#include "interop/host.hpp"

namespace kinvera::interop::host {

py::module_ module() {
  // release() gives up ownership, so the reference is never dropped; a static py::object would
  // drop it at process exit, when the interpreter may be gone. If the import throws, the static
  // stays unset and the next call tries again.
  static py::handle host = py::module_::import("Corvane").release();
  return py::reinterpret_borrow<py::module_>(host);
}

py::object app() {
  return module().attr("app");
}
py::object constant(const char* name) {
  return module().attr(name);
}
py::object control_class(const char* name) {
  return module().attr(name);
}

void show_message(const std::string& text) {
  module().attr("ShowMessage")(text);
}

std::string toolbox_path(const std::string& tool_name) {
  return to_text(py::str(app().attr("get_current_toolbox_path")(tool_name)), "the tool folder");
}

bool directory_exists(const std::string& path) {
  // py::bool_ takes the truth value of whatever the host returns, whereas truth_property goes
  // through to_truth.
  return py::bool_(app().attr("directory_exists")(path));
}

namespace {

// Checks for a member, not for a class, so any object that has the member passes and comes back
// unchanged. hasattr also answers no when reading the member raises an error.
py::object handed(py::object value, const char* member, const std::string& name,
                  const std::string& kind) {
  if (!py::hasattr(value, member)) {
    throw py::type_error(name + " must be " + kind + ", not " + type_name(value));
  }
  return value;
}

}  // namespace

Control Control::handed(py::object object, const std::string& name, const char* kind,
                        const char* member) {
  // The host:: is needed: a plain handed would find this static member first. The name serves both
  // the TypeError and the label of later property errors.
  return Control(host::handed(std::move(object), member, name, kind), name);
}

TreeNode TreeNode::handed(py::object node, const std::string& name) {
  // None has no Text, so a handler given None gets the TypeError here, not an empty node.
  return TreeNode(host::handed(std::move(node), "Text", name, "a tree node"));
}

py::object image_list_16px() {
  return app().attr("get_system_imagelist_16px")();
}

std::optional<std::vector<std::string>> open_files_dialog(const std::string& title,
                                                          const std::string& folder,
                                                          const std::string& filter) {
  py::object chosen = app().attr("ui_show_open_files_dialog")(title, folder, filter);
  // None, False and an empty list all count as cancelled.
  if (!py::bool_(chosen)) return std::nullopt;
  std::vector<std::string> paths;
  for (py::handle path : chosen) {
    paths.push_back(to_text(py::str(path), "a file chosen in the open-files dialog"));
  }
  return paths;
}

std::optional<std::string> select_directory_dialog() {
  py::object chosen = app().attr("ui_show_select_directory_dialog")();
  if (!py::bool_(chosen)) return std::nullopt;
  return to_text(py::str(chosen), "the folder chosen in the folder dialog");
}

// The host's answer is returned unconverted, so the caller must tell a cancelled dialog from a
// chosen path.
py::object save_file_dialog(const std::string& title, const std::string& folder,
                            const std::string& filter, const std::string& file_name) {
  return app().attr("ui_show_save_file_dialog")(title, folder, filter, file_name);
}

// No guard object pairs the two calls: the caller makes the matching leave_main_thread_task call
// itself, on its error paths too.
void enter_main_thread_task(const std::string& text) {
  app().attr("enter_main_thread_task")(text);
}
void leave_main_thread_task() {
  app().attr("leave_main_thread_task")();
}

Control Control::child(py::handle window, const char* name) {
  // The attribute name becomes the label, so a bad Width on child "pb1" is reported as
  // "pb1.Width".
  return Control(window.attr(name), name);
}

int Control::int_property(const char* property) const {
  return to_whole_int(get(property), property_name(property));
}
std::string Control::text_property(const char* property) const {
  return to_text(get(property), property_name(property));
}
bool Control::truth_property(const char* property) const {
  return to_truth(get(property), property_name(property));
}

void Control::set(const char* property, py::handle value) const {
  py::setattr(object_, property, value);
}
py::object Control::get(const char* property) const {
  // A missing attribute becomes an error that carries the label and the actual type, which tells
  // more when a script has put another object in the control's place.
  if (std::optional<py::object> value = attribute_if_any(object_, property)) return *value;
  throw py::attribute_error(label_ + " has no property " + property + ": it is a " +
                            type_name(object_));
}
void Control::refresh() const {
  object_.attr("Refresh")();
}
void Control::show() const {
  object_.attr("Show")();
}
void Control::close() const {
  object_.attr("Close")();
}

void Control::assign_items(const std::vector<std::string>& texts) const {
  // The cast builds a new Python list of str, and each text must be valid UTF-8 or the cast
  // throws.
  object_.attr("Items").attr("Assign")(py::cast(texts));
}
void Control::assign_lines(const std::vector<std::string>& texts) const {
  object_.attr("Lines").attr("Assign")(py::cast(texts));
}

void Form::log_ok(const std::string& text) const {
  object_.attr("log_ok")(text);
}
py::object Form::translate(py::handle section, py::handle text) const {
  return object_.attr("TranslateString")(section, text);
}
void Form::end_ui_auto_creation() const {
  object_.attr("EndUIAutoCreation")();
}
py::object Form::register_toolbar_button(const std::string& caption, int image_index) const {
  return object_.attr("RegisterToolbarButton")(caption, image_index, true);
}

void StringGrid::set_cell(int col, int row, const std::string& text) const {
  object_.attr("SetCell")(col, row, text);
}

void CheckListBox::set_checked(int index, bool state) const {
  object_.attr("SetChecked")(index, state);
}

void ImageControl::load_picture(const std::string& path) const {
  object_.attr("Picture").attr("LoadFromFile")(path);
}

std::string TreeNode::text() const {
  return text_of(node_.attr("Text"));
}
int TreeNode::count() const {
  return to_whole_int(node_.attr("Count"), "a tree node's Count");
}
TreeNode TreeNode::item(int index) const {
  return TreeNode(node_.attr("GetItem")(index));
}
TreeNode TreeNode::next_sibling() const {
  // If the host returns None, the TreeNode tests false, which can end a walk over siblings.
  return TreeNode(node_.attr("getNextSibling")());
}
void TreeNode::delete_children() const {
  node_.attr("DeleteChildren")();
}
bool TreeNode::checked() const {
  return to_truth(node_.attr("Checked"), "a tree node's Checked");
}
void TreeNode::set_checked(bool state) const {
  py::setattr(node_, "Checked", py::bool_(state));
}
bool TreeNode::focused() const {
  return py::bool_(node_.attr("Focused"));
}
void TreeNode::set_expanded(bool expanded) const {
  py::setattr(node_, "Expanded", py::bool_(expanded));
}
void TreeNode::set_icon(int index) const {
  // Both indices are written; with only the first, SelectedIndex would keep its earlier value.
  py::setattr(node_, "ImageIndex", py::int_(index));
  py::setattr(node_, "SelectedIndex", py::int_(index));
}
void TreeNode::remove_check_box() const {
  py::setattr(node_, "CheckState", py::str("ncsNone"));
}
void TreeNode::set_checked_state(int state) const {
  // Writes the integer property CheckedState, not the truth value Checked that set_checked writes;
  // the number goes to the host without a range check.
  py::setattr(node_, "CheckedState", py::int_(state));
}

TreeNode TreeView::add_root(const std::string& text) const {
  // None stands in the first argument, where add_child passes the parent node.
  return TreeNode(object_.attr("Items").attr("Add")(py::none(), text));
}
TreeNode TreeView::add_child(const TreeNode& parent, const std::string& text) const {
  return TreeNode(object_.attr("Items").attr("AddChild")(parent.object(), text));
}
TreeNode TreeView::top_item() const {
  return TreeNode(object_.attr("TopItem"));
}
TreeNode TreeView::selected() const {
  // Test the result before use: a node that holds None is false, and None is what clear_selection
  // writes to this property.
  return TreeNode(object_.attr("Selected"));
}
void TreeView::clear_selection() const {
  set("Selected", py::none());
}

}  // namespace kinvera::interop::host
