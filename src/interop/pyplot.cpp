#include "interop/pyplot.hpp"

#include "interop/tool.hpp"
#include "interop/whole_file.hpp"

namespace kinvera::interop {

Figure::Figure() : plt_(py::module_::import("matplotlib.pyplot")), lock_(tool::rlock()) {
  lock_.attr("acquire")();
}

Figure::~Figure() {
  try {
    plt_.attr("close")();
  } catch (...) {
    // The figure is gone with the error that ended the sequence; the lock must still go.
  }
  try {
    lock_.attr("release")();
  } catch (...) {
  }
}

void Figure::plot(std::span<const double> x, std::span<const double> y, const std::string& format,
                  const std::string& color, const std::string& label) const {
  py::dict options;
  if (!color.empty()) options["color"] = color;
  if (!label.empty()) options["label"] = label;
  plt_.attr("plot")(to_array(x), to_array(y), format, **options);
}

void Figure::text(double x, double y, const std::string& text) const {
  plt_.attr("text")(x, y, text);
}
void Figure::xlabel(const std::string& text) const {
  plt_.attr("xlabel")(text);
}
void Figure::ylabel(const std::string& text) const {
  plt_.attr("ylabel")(text);
}
void Figure::title(const std::string& text) const {
  plt_.attr("title")(text);
}

void Figure::scientific_x_ticks() const {
  using namespace pybind11::literals;
  plt_.attr("ticklabel_format")("style"_a = "sci", "scilimits"_a = py::make_tuple(0, 0),
                                "axis"_a = "x", "useMathText"_a = true);
}

void Figure::legend() const {
  plt_.attr("legend")();
}

void Figure::blue_error_bars(py::handle x, py::handle y, py::handle error) const {
  using namespace pybind11::literals;
  // A bar's half-height is the size of the error; an error formed from a negative activation
  // energy comes out negative, which matplotlib refuses to draw.
  const py::object size = py::module_::import("numpy").attr("abs")(error);
  plt_.attr("errorbar")(x, y, "yerr"_a = size, "fmt"_a = "o-", "color"_a = "blue",
                        "ecolor"_a = "lightgray", "capsize"_a = 3, "capthick"_a = 3);
}

void Figure::save(const std::string& path, bool tight) const {
  py::dict options;
  options["format"] = "png";  // the scratch file's name ends in ".tmp"
  if (tight) options["bbox_inches"] = "tight";
  try {
    save_whole(path, [&](py::object scratch) { plt_.attr("savefig")(scratch, **options); });
  } catch (py::error_already_set& error) {
    if (!error.matches(PyExc_OSError)) throw;
    raise_write_failure(error, "the figure", path);
  }
}

void Figure::show() const {
  plt_.attr("show")();
}

}  // namespace kinvera::interop
