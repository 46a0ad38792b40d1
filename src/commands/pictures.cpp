#include "commands/pictures.hpp"

#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "interop/host.hpp"
#include "interop/tool.hpp"
#include "interop/whole_file.hpp"
#include "kinetics/astm/conversion_fit.hpp"
#include "kinetics/astm/e1641.hpp"
#include "kinetics/isoconversional/frame.hpp"
#include "kinetics/isoconversional/numerical_fit.hpp"
#include "kinetics/means.hpp"
#include "views/checked_import.hpp"
#include "window/log.hpp"
#include "window/main_window.hpp"

namespace kinvera::commands {
namespace {

using kinetics::Isoconversional;
using numerics::Run;
using window::MainWindow;
namespace host = interop::host;

constexpr int kParameterPictureHeight = 430;  // the parameter pictures cut the window's height

// The error-bar picture of each button, by the method on show; other pairs show none.
struct ParameterPicture {
  const char* button;
  const char* code;
  const char* file;
};
constexpr std::array<ParameterPicture, 7> kParameterPictures{{
    {"Button11", "Friedman", "Friedman_E.png"},
    {"Button12", "Friedman", "Friedman_logA.png"},
    {"Button11", "OFW", "OFW_E.png"},
    {"Button12", "OFW", "OFW_log10_A.png"},
    {"Button11", "ASTM E1641", "1641_E.png"},
    {"Button11", "KAS", "KAS_E.png"},
    {"Button12", "KAS", "KAS_log10_A.png"},
}};

struct IsoCode {
  const char* code;
  Isoconversional method;
};
constexpr std::array<IsoCode, 3> kIsoCodes{{
    {"Friedman", Isoconversional::Friedman},
    {"OFW", Isoconversional::OFW},
    {"KAS", Isoconversional::KAS},
}};

const IsoCode* iso_code(const std::string& code) {
  for (const IsoCode& entry : kIsoCodes) {
    if (code == entry.code) return &entry;
  }
  return nullptr;
}

// Runs the method on show with its error-bar figures on.
void save_error_bars(const std::string& code, std::span<const Run> runs, int levels) {
  if (const IsoCode* iso = iso_code(code)) {
    kinetics::save_isoconversional_error_bars(iso->method,
                                              kinetics::isoconversional(iso->method, runs, levels));
  } else if (code == "ASTM E1641") {
    kinetics::save_e1641_error_bar_figure(kinetics::astm_e1641(runs));
  }
}

// The first-order parameters of the method on show: E in J/mol and A per minute, the time unit
// of the simulation.
struct FirstOrder {
  double E;
  double A;
};
bool has_conversion_fit(const std::string& code) {
  return iso_code(code) || code == "ASTM E1641" || code == "Kinetic_NOPt";
}

// The parameters for a code of has_conversion_fit.
FirstOrder first_order(const std::string& code, std::span<const Run> runs, int levels) {
  if (const IsoCode* iso = iso_code(code)) {
    const kinetics::KineticMeans means =
        kinetics::isoconversional(iso->method, runs, levels).means();
    // Friedman's rates, and so its A, are per hour.
    const double per = iso->method == Isoconversional::Friedman ? kinetics::kMinutesPerHour : 1;
    return FirstOrder{means.E, std::pow(10.0, means.log_A) / per};
  }
  if (code == "ASTM E1641") {
    const kinetics::E1641Result r = kinetics::astm_e1641(runs);
    return FirstOrder{r.fit.E, std::pow(10.0, r.log10_A)};
  }
  if (code == "Kinetic_NOPt") {
    const kinetics::NOptResult r = kinetics::numerical_fit(runs);
    const kinetics::KineticMeans means = kinetics::kinetic_means(r.E_kJ, r.log10_A);
    return FirstOrder{means.E * 1000, std::pow(10.0, means.log_A)};
  }
  throw std::logic_error("no conversion fit for " + code);
}

// A new picture window; it is visible from the start.
host::Form new_picture_window(const MainWindow& window) {
  return host::Form(interop::tool::record_class("Pictest")(window.self()));
}

// Captions the window after the button and the method, loads the picture and shows it. A window
// whose picture cannot be shown is closed again rather than left empty.
void show_picture(const host::Form& picture, const MainWindow& window, const host::Control& sender,
                  const std::string& file, std::optional<int> client_height) {
  try {
    picture.set_caption(sender.caption() + "(" + window.current_method() +
                        ")   a:" + std::to_string(window.fdefault()));
    host::ImageControl(picture.get("Image1")).load_picture(interop::tool::image_file(file));
    if (client_height) picture.set("ClientHeight", py::int_(*client_height));
    picture.show();
  } catch (...) {
    picture.close();
    throw;
  }
}

// What both picture buttons do first: nothing with fewer than three checked files or an import
// that stops early; otherwise `show` runs on the imported runs, holding the tool's lock from the
// analysis until the picture is loaded. A figure that cannot be written is logged and told in a
// message.
template <typename Show>
void picture_for_checked_runs(py::object self, py::object sender_object, Show show) {
  const MainWindow window(self);
  const host::Control sender = host::Control::handed(sender_object, "sender", "a button");
  const auto files = views::import_checked(window);
  if (!files) return;
  try {
    interop::tool::run_locked([&] { show(window, sender, files->runs); });
  } catch (const interop::WriteFailure& failure) {
    window::log_error(window, failure.message());
    host::show_message(failure.message());
  }
}

void on_parameter_picture(py::object self, py::object sender_object) {
  picture_for_checked_runs(
      self, sender_object,
      [](const MainWindow& window, const host::Control& sender, const auto& runs) {
        const std::string code = window.current_method();
        save_error_bars(code, runs, window.fdefault());
        const std::string button = sender.name();
        for (const ParameterPicture& row : kParameterPictures) {
          if (button != row.button || code != row.code) continue;
          show_picture(new_picture_window(window), window, sender, row.file,
                       kParameterPictureHeight);
          return;
        }
      });
}

void on_conversion_fit_picture(py::object self, py::object sender_object) {
  picture_for_checked_runs(
      self, sender_object,
      [](const MainWindow& window, const host::Control& sender, const auto& runs) {
        const std::string code = window.current_method();
        if (!has_conversion_fit(code)) return;
        const host::Form picture = new_picture_window(window);
        const std::string file = code + "_cur.png";
        try {
          const FirstOrder fit = first_order(code, runs, window.fdefault());
          kinetics::save_conversion_fit_figure(kinetics::simulate_conversion(runs, fit.E, fit.A),
                                               file);
        } catch (...) {
          picture.close();  // no empty picture window stays behind a failed fit
          throw;
        }
        show_picture(picture, window, sender, file, std::nullopt);
      });
}

}  // namespace

void bind_pictures(interop::ClassBuilder& kinvera) {
  kinvera.def("on_btn11_12_click", &on_parameter_picture, py::arg("sender"));
  kinvera.def("on_btn13_click", &on_conversion_fit_picture, py::arg("sender"));
}

}  // namespace kinvera::commands
