/*
 * Turns clicks and selections in the project tree into actions of the main window. A click passes
 * the selected node on to the window's `onTreeView1Select`; `on_tree_select` then works from a
 * node's text alone. It looks the text up in the method table, sets the panels from the result,
 * and after that runs a file command, the raw signal view or the view of the method found. One
 * table row holds all that a method node needs, so a new method takes a row here and its name in
 * `kMethodNames`.
 */
#include "commands/tree_select.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "commands/file_list.hpp"
#include "window/main_window.hpp"

namespace kinvera::commands {
namespace {

using window::MainWindow;
namespace host = window::host;

// One method node: its view, the window attribute that keeps its description, and the lines of
// that description ("" stays an empty line and is not translated).
struct MethodEntry {
  // Compared whole and case-sensitively with the node's text, so it must equal the entry in
  // `kMethodNames`. It is not the code of the method on show: the node "Kinetic NOpt" goes with
  // the code "Kinetic_NOPt".
  std::string_view text;
  // Name of a window method that is called without arguments.
  const char* view;
  const char* description_attribute;
  std::vector<const char*> lines;
  bool level_panel;     // shows the "Isoconversional Lines" panel
  // The two button flags agree with `kParameterPictures` in pictures.cpp: ASTM E1641 has a picture
  // for Button11 only, while Friedman, Ozawa-Flynn-Wall and Kissinger-Akahira-Sunose have one for
  // each button.
  bool energy_picture;  // shows Button11
  bool factor_picture;  // shows Button12
};

// The table is built on the first call and never changes afterwards, which is what lets
// `method_entry` hand out pointers into it.
const std::vector<MethodEntry>& method_entries() {
  static const std::vector<MethodEntry> entries = {
      {"ASTM E698",
       "draw_e698",
       "Memo1toE698",
       {"ASTM E698 description:", "Ozawa method only for points of maximum rate.",
        "Only for set of several dynamic measurements.",
        "Determination of activation energy using peak maxima points of curves without "
        "assumption of reaction type.",
        "Analysis shows graphic Log (HeatingRate) vs inverse temperatures of maximum points Tmax "
        "as the straight line.Activation energy and pre-exponential are found from the slope and "
        "intersect of this line.",
        "Disadvantages of this method:", "- only for one-step reactions.",
        "- only one point is evaluated, all other information is lost."},
       false,
       false,
       false},
      {"ASTM E1641",
       "draw_e1641",
       "Memo1toE1641",
       {"ASTM E1641 description:", "Integral Ozawa method for points with 5% conversion.",
        "Determination of activation energy using points of 5% conversion without assumption of "
        "reaction type.",
        "Analysis shows graphic of Log(HeatingRate) vs inverse temperatures of points at 5% "
        "conversion as the straight line.Activation energy and pre-exponential are found from "
        "the slope and intersect of this line."},
       true,
       true,
       false},
      {"ASTM E2890",
       "draw_e2890",
       "Memo1toE2980",
       {"ASTM E2890 description:", "Kissinger method only for points of maximum rate.",
        "Only for set of several dynamic measurements.",
        "Determination of activation energy using peak maxima points of curves without "
        "assumption of reaction type.",
        "Analysis shows graphic Log(HeatingRate/Tmax2) vs inverse temperatures of maximum points "
        "Tmax as the straight line.Activation energy and pre-exponential are found from the "
        "slope and intersect of this line.",
        "Disadvantages of this method:", "- only for one-step reactions.",
        "- only one point is evaluated, all other information is lost."},
       false,
       false,
       false},
      {"Friedman",
       "draw_Friedman",
       "Memo1toFriedman",
       {"Friedman description:", "Differential isoconversional method.",
        "Determination of activation energy without assumption of reaction type by using of "
        "points with the same conversion from the measurements with different heating rates or "
        "different isothermal conditions.",
        "Analysis shows graphic Log (ConversionRate) vs inverse temperatures of the points with "
        "the same conversion as the straight line for each conversion value.Activation energy "
        "and preexponential for this conversion value are found from the slope and intersect of "
        "these lines.",
        "", "Suggested for use in single step or multi step parallel reaction systems"},
       true,
       true,
       true},
      {"Ozawa-Flynn-Wall",
       "draw_OFW",
       "Memo1toOFW",
       {"Ozawa-Flynn-Wall description:", "Integral isoconversional method.",
        "Determination of activation energy without assumption of reaction type by using of "
        "points with the same conversion from the measurements with different heating rates.",
        "Analysis shows graphic Log (HeatingRate) vs inverse temperatures of the points with the "
        "same conversion as the straight line for each conversion value.Activation energy and "
        "preexponential for this conversion value are found from the slope and intersect of "
        "these lines.",
        "", "Suggested for use in single step or multi step parallel reaction systems"},
       true,
       true,
       true},
      {"Kissinger-Akahira-Sunose",
       "draw_KAS",
       "Memo1toKAS",
       {"Kissinger-Akahira-Sunose description:",
        "Determination of activation energy without assumption of reaction type by using of "
        "points with the same conversion from the measurements with different heating rates.",
        "Analysis shows graphic Log (HeatingRate/T2) vs inverse temperatures of the points with "
        "the same conversion T,as the straight line for each conversion value.Activation energy "
        "and preexponential for this conversion value are found from the slope and intersect of "
        "these lines.",
        "", "Suggested for use in single step or multi step parallel reaction systems"},
       true,
       true,
       true},
      {"Kinetic NOpt",
       "draw_Kinetic_NOPt",
       "Memo1tokopt",
       {"This method is used for data optimization",
        "Only E, A values and conversion rates fit the image"},
       true,
       false,
       false},
  };
  return entries;
}

// Gives null for a text that is no method, such as "Clear" or a file name; callers use that as the
// test for a method node. The pointer stays valid after the call and must not be deleted.
const MethodEntry* method_entry(std::string_view text) {
  const auto& entries = method_entries();
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const MethodEntry& entry) { return entry.text == text; });
  return it == entries.end() ? nullptr : &*it;
}

// Runs for each selected node, not just for methods, so `method` may be null and is tested before
// each use. "Add new" gives null and hides GroupBox8 and GroupBox6; "ASTM E698" shows GroupBox8
// and hides GroupBox9 and GroupBox6. GroupBox9 is left as it is when the node is no method.
void set_panels(const MainWindow& window, const MethodEntry* method) {
  window.control("GroupBox8").set_visible(method != nullptr);
  if (method) window.control("GroupBox9").set_visible(false);
  window.control("GroupBox6").set_visible(method && method->level_panel);
  if (method && method->energy_picture) window.control("Button11").set_visible(true);
  if (method && method->factor_picture) window.control("Button12").set_visible(true);
}

void show_description(const MainWindow& window, const MethodEntry& method) {
  std::vector<std::string> lines;
  // `*line` reads the first character, which is the terminator for "", so an empty line skips the
  // translation and keeps its place. Friedman's fifth line of six stays blank this way.
  for (const char* line : method.lines) lines.push_back(*line ? window.lang(line) : "");
  // The attribute and the memo get the same translated lines, and only once the whole list is
  // ready, so a failing translation changes neither.
  window.set_attr(method.description_attribute, py::cast(lines));
  window.memo().assign_lines(lines);
}

}  // namespace

// Ignores the sender and reads the selection from the tree itself.
void on_tree_click(py::object self, py::object /*sender*/) {
  MainWindow window(self);
  const host::TreeNode selected = window.tree().selected();
  // The first test catches an empty handle and the second a Python None, which is a valid,
  // non-null object. A node that has the focus is skipped as well.
  if (!selected.object() || selected.object().is_none() || selected.focused()) return;
  window.method("onTreeView1Select")(selected.object());
  // The method on show is read after the handler has run, because selecting a node can change it.
  // PaintBox4 is hidden unless that method is now "ConvtoTemp".
  if (window.current_method() != "ConvtoTemp") window.control("PaintBox4").set_visible(false);
}

void on_tree_select(py::object self, py::object node) {
  // A false value selects nothing; one without a truth value (an array of several values) is no
  // node either, and is refused as one.
  const std::optional<bool> truth = interop::truth_if_any(node);
  if (truth && !*truth) return;
  MainWindow window(self);
  // The text is read before the panels are touched, so an object refused as a node leaves the
  // window unchanged.
  const std::string text = host::TreeNode::handed(node, "treeNote").text();
  const MethodEntry* method = method_entry(text);
  set_panels(window, method);

  if (text == "Add new") {
    // The node is passed along because `add_new` hangs the file nodes below it, replacing the
    // children it had. The selection is cleared only when the call returns; if it throws, "Add
    // new" stays selected.
    window.method("add_new")(window.tree().get("Items"), node);
    window.tree().clear_selection();
  } else if (text == "Clear") {
    clear_files(self, node);
  } else if (text == "Source Data") {
    // Method and caption are set before drawing, to the same values that `add_new` uses before it
    // draws the raw curves.
    window.set_current_method("TemperatureSignal");
    window.chart_title().set_caption("");
    window.method("draw_Signal")(py::arg("option") = 2);
  } else if (method) {
    // The view is drawn first, so if it throws, the memo keeps the previous description. Texts
    // that match no branch, such as "Project" or an export node, do nothing beyond the panel
    // change above.
    window.method(method->view)();
    show_description(window, *method);
  }
}

}  // namespace kinvera::commands
