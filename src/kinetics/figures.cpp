/*
 * Holds the number formatting, run colours and plots that the kinetic methods share. Numbers are
 * formatted without regard to the host's locale, so labels read the same everywhere. The saving
 * functions create and finish a figure themselves, whereas draw_mass_curves adds to a figure its
 * caller owns and must save.
 */
#include "kinetics/figures.hpp"

#include <array>
#include <charconv>
#include <cmath>

#include "interop/tool.hpp"
#include "numerics/text.hpp"

namespace kinvera::kinetics {
namespace {

// One decimal, read back as a number and written in its shortest form: 9.96 → "10.0".
std::string rate_text(double beta) {
  // Infinities and NaN have no decimals to round, so they skip the round trip through text.
  if (!std::isfinite(beta)) return numerics::float_text(beta);
  const std::string text = fixed_decimals(beta, 1);
  // Starting from beta leaves a usable value should parsing fail, since from_chars does not modify
  // its output then.
  double rounded = beta;
  std::from_chars(text.data(), text.data() + text.size(), rounded);
  return numerics::float_text(rounded);
}

}  // namespace

// std::to_chars writes as printf does in the C locale, whatever locale the host has set.
std::string fixed_decimals(double value, int decimals) {
  if (std::isnan(value)) return "nan";  // never "-nan"
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  // The largest double has 309 digits before the point. With a sign and the point, 400 characters
  // leave room for 89 decimals.
  char text[400];
  const auto end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
  return std::string(text, end);
}

const std::string& run_colour(size_t file) {
  // The array is static, so the returned reference stays valid after the call. File 10 gets
  // "darkred" again.
  static const std::array<std::string, 10> colours = {
      "darkred", "orange",   "dodgerblue",  "black", "forestgreen",
      "purple",  "deeppink", "saddlebrown", "teal",  "olive"};
  return colours[file % colours.size()];
}

void save_error_bar_figure(py::handle levels, py::handle values, py::handle errors,
                           const std::string& from, const std::string& name,
                           const std::string& unit) {
  const interop::Figure figure;
  figure.blue_error_bars(levels, values, errors);
  figure.xlabel("MassConversion");
  figure.ylabel(name + unit);
  figure.save(interop::tool::image_file(from + "_" + name + ".png"), true);
}

void save_error_bar_figure(std::span<const double> levels, std::span<const double> values,
                           std::span<const double> errors, const std::string& from,
                           const std::string& name, const std::string& unit) {
  // Converts to NumPy arrays and passes them to the overload above, so both forms give the same
  // figure.
  save_error_bar_figure(interop::to_array(levels), interop::to_array(values),
                        interop::to_array(errors), from, name, unit);
}

void draw_mass_curves(const interop::Figure& figure, const MassCurves& curves,
                      const std::string& measured_tag) {
  // beta sets the number of runs, so T, measured and simulated each need at least that many rows.
  for (size_t i = 0; i < curves.beta.size(); ++i) {
    const std::string rate = rate_text(curves.beta[i]);
    figure.plot(curves.T[i], curves.measured[i], "o", run_colour(i), measured_tag + rate);
    figure.plot(curves.T[i], curves.simulated[i], "-", run_colour(i), "sim" + rate);
  }
  figure.xlabel("T(K)");
  figure.ylabel("Mass(%)");
  // The legend comes after the loop, when all labelled curves have been added.
  figure.legend();
}

}  // namespace kinvera::kinetics
