/*
 * Surrounds window methods with extra steps: mouse or check events detached, a repaint afterwards,
 * or a lock held. around_of turns an enumerator into the code around a call, and both public
 * functions hand that to interop::wrap_method. add_wrappers offers the four as class members that
 * take a function, while wrap_methods applies them to the methods of a fixed table. Those methods
 * must already be on the class when wrap_methods runs.
 */
#include "startup/wrappers.hpp"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "interop/tool.hpp"
#include "window/main_window.hpp"

namespace kinvera::startup {
namespace {

using window::MainWindow;

enum class Wrapper { kStopMouseEvent, kPaintboxRefresh, kStopOnCheckChanged, kAddRLock };

struct WrapperName {
  Wrapper wrapper;
  const char* name;
};
constexpr std::array<WrapperName, 4> kWrapperNames{{
    {Wrapper::kStopMouseEvent, "stopMouseEvent"},
    {Wrapper::kPaintboxRefresh, "paintboxRefresh"},
    {Wrapper::kStopOnCheckChanged, "stopOnCheckChanged"},
    {Wrapper::kAddRLock, "addrlock"},
}};

// Runs `call` between `before` and `after`; `after` runs on every exit.
template <typename Before, typename After>
void bracket(const std::function<void()>& call, Before before, After after) {
  // Stands outside the try: when `before` throws, neither `call` nor `after` runs.
  before();
  try {
    call();
  } catch (...) {
    after();
    throw;
  }
  // Outside the try as well, so that an exception from `after` does not run it a second time.
  after();
}

// The returned function builds its MainWindow from the self of the current call, so it is not tied
// to one window.
interop::Around around_of(Wrapper wrapper) {
  switch (wrapper) {
    case Wrapper::kStopMouseEvent:
      // Keeps the mouse read-out away from the chart while the method runs.
      return [](py::handle self, const std::function<void()>& call) {
        MainWindow window(self);
        bracket(
            call, [&] { window.detach_mouse_move(); }, [&] { window.attach_mouse_move(); });
      };
    case Wrapper::kStopOnCheckChanged:
      // Keeps the tree's check-state events away while the method changes nodes.
      return [](py::handle self, const std::function<void()>& call) {
        MainWindow window(self);
        bracket(
            call, [&] { window.detach_check_handlers(); }, [&] { window.attach_check_handlers(); });
      };
    case Wrapper::kPaintboxRefresh:
      // Repaints the chart and its legend after a method that returned normally.
      return [](py::handle self, const std::function<void()>& call) {
        // An exception from the method leaves here and skips the repaint, unlike the bracketed
        // wrappers, whose second step still runs.
        call();
        MainWindow(self).refresh_chart();
      };
    case Wrapper::kAddRLock:
      // One report writer at a time: the tool's lock is held for the whole call.
      return [](py::handle, const std::function<void()>& call) { interop::tool::run_locked(call); };
  }
  throw std::logic_error("unknown wrapper");
}

struct WrappedMethod {
  const char* method;
  std::vector<Wrapper> wrappers;  // outer first
};

const std::vector<WrappedMethod>& wrapped_methods() {
  using enum Wrapper;
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Give a method one row: a second would wrap the form that the first had stored.
  static const std::vector<WrappedMethod> table = {
      {"onbtndownmethod", {kStopMouseEvent}},
      {"onopeninterface", {kStopMouseEvent}},
      {"showDerivation", {kPaintboxRefresh}},
      {"gridraw", {kPaintboxRefresh}},
      {"draw_Conversion_Rate", {kPaintboxRefresh}},
      {"draw_Conversion", {kPaintboxRefresh}},
      {"draw_Signal", {kPaintboxRefresh}},
      {"draw_alpha_temperature", {kPaintboxRefresh}},
      {"draw_Kinetic_NOPt", {kPaintboxRefresh}},
      {"OnSmoothing", {kPaintboxRefresh}},
      {"draw_e698", {kPaintboxRefresh, kStopMouseEvent}},
      {"draw_e1641", {kPaintboxRefresh, kStopMouseEvent}},
      {"draw_OFW", {kPaintboxRefresh, kStopMouseEvent}},
      {"draw_KAS", {kPaintboxRefresh, kStopMouseEvent}},
      {"draw_e2890", {kPaintboxRefresh, kStopMouseEvent}},
      {"draw_Friedman", {kPaintboxRefresh, kStopMouseEvent}},
      {"add_new", {kStopMouseEvent, kStopOnCheckChanged}},
      {"OnCheckChanged", {kPaintboxRefresh}},
      {"on_btn11_12_click", {kStopMouseEvent}},
      {"on_btn13_click", {kStopMouseEvent}},
      {"OnExportData", {kStopMouseEvent}},
      {"exportFriedman", {kAddRLock}},
      {"exportOFW", {kAddRLock}},
      {"exportE1641", {kAddRLock}},
      {"exportE698", {kAddRLock}},
      {"exportE2890", {kAddRLock}},
      {"exportKAS", {kAddRLock}},
      {"export_KineticNOpt", {kAddRLock}},
  };
  return table;
}

}  // namespace

void add_wrappers(interop::ClassBuilder& kinvera) {
  for (const WrapperName& entry : kWrapperNames) {
    // The lambda below captures this by value because it is called after the loop has ended.
    const Wrapper wrapper = entry.wrapper;
    kinvera.set_member(entry.name, py::cpp_function(
                                       [wrapper](py::object func) {
                                         return interop::wrap_method(std::move(func),
                                                                     around_of(wrapper));
                                       },
                                       py::name(entry.name), py::arg("func")));
  }
}

void wrap_methods(interop::ClassBuilder& kinvera) {
  for (const WrappedMethod& entry : wrapped_methods()) {
    py::object method = kinvera.own_member(entry.method);
    // A name missing from the class throws instead of being skipped; the rows before it have been
    // replaced by then.
    if (method.is_none()) {
      throw std::logic_error(std::string("the wrapped method ") + entry.method +
                             " is not defined on the class");
    }
    // Wrapping from the last entry to the first leaves the first outermost. For draw_e698 the
    // mouse wrapper goes on first and the repaint around it, so a call detaches the mouse, draws,
    // attaches the mouse again and then repaints.
    for (auto wrapper = entry.wrappers.rbegin(); wrapper != entry.wrappers.rend(); ++wrapper) {
      method = interop::wrap_method(method, around_of(*wrapper), kinvera.qualname_of(entry.method));
    }
    kinvera.set_member(entry.method, method);
  }
}

}  // namespace kinvera::startup
