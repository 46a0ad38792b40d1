// matplotlib's pyplot, drawing into its one process-wide current figure.
#pragma once

#include <span>
#include <string>

#include "interop/py.hpp"

namespace kinvera::interop {

// One figure sequence: from construction to destruction it holds the tool's lock rlock, so no
// other sequence (a picture button on the window's thread, a report on its worker thread) draws
// into the current figure meanwhile; on every exit, also by an exception, it closes the current
// figure and releases the lock. Drawing starts in whatever figure is current, as pyplot does.
class Figure {
 public:
  Figure();
  ~Figure();
  Figure(const Figure&) = delete;
  Figure& operator=(const Figure&) = delete;

  // plot(x, y, format[, color=…][, label=…]); empty texts are left out.
  void plot(std::span<const double> x, std::span<const double> y, const std::string& format,
            const std::string& color = "", const std::string& label = "") const;
  void text(double x, double y, const std::string& text) const;
  void xlabel(const std::string& text) const;
  void ylabel(const std::string& text) const;
  void title(const std::string& text) const;
  // ticklabel_format(style="sci", scilimits=(0, 0), axis="x", useMathText=True).
  void scientific_x_ticks() const;
  void legend() const;
  // errorbar(x, y, yerr=error, fmt="o-", color="blue", ecolor="lightgray", capsize=3,
  // capthick=3); the values may be numbers or arrays.
  void blue_error_bars(py::handle x, py::handle y, py::handle error) const;
  // savefig(path) as PNG, cropped to the drawn content (bbox_inches="tight") when `tight`. The
  // figure appears whole or not at all; an OSError leaves the earlier file as it was and is
  // raised as a WriteFailure that names the figure.
  void save(const std::string& path, bool tight) const;
  void show() const;

 private:
  py::object plt_;
  py::object lock_;
};

}  // namespace kinvera::interop
