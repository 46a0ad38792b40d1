/*
 * Adapts the kinetic methods to Python. Each wrapper turns the table and its per-file row counts
 * into runs, calls the C++ calculation, draws the figures it is asked for, and packs the result
 * into tuples, lists and arrays. Callers unpack these records by position, so the order and the
 * kind of each entry are part of the interface. The wrappers keep no state between calls, and bind
 * attaches them to the class under their Python names.
 */
#include "kinetics/bindings.hpp"

#include <initializer_list>
#include <limits>
#include <stdexcept>

#include "data/tgdata.hpp"
#include "kinetics/astm/conversion_fit.hpp"
#include "kinetics/astm/e1641.hpp"
#include "kinetics/astm/e2890.hpp"
#include "kinetics/astm/e698.hpp"
#include "kinetics/figures.hpp"
#include "kinetics/isoconversional/frame.hpp"
#include "kinetics/isoconversional/numerical_fit.hpp"
#include "window/main_window.hpp"

namespace kinvera::kinetics {
namespace {

using interop::to_array;
using interop::to_text;

// The number of conversion levels, taken with operator.index() as numpy takes a number of
// samples.
int level_count(py::handle value) {
  // The value is read as a long, so both range checks see the full number before it is narrowed to
  // int. Narrowing first could turn a huge request into a small or negative count that passes.
  const long levels = interop::to_whole_number(value, "NIsoalpha");
  if (levels < 0) {
    throw py::value_error("the number of conversion levels must not be negative, got " +
                          std::to_string(levels));
  }
  if (levels > std::numeric_limits<int>::max()) {
    throw py::value_error("NIsoalpha = " + std::to_string(levels) +
                          " conversion levels are far too many");
  }
  return static_cast<int>(levels);
}

// An empty shape makes a NumPy array with no dimensions and exactly one element, which
// mutable_data() then points to.
py::array_t<double> zero_dimensional(double value) {
  py::array_t<double> array(std::vector<py::ssize_t>{});
  *array.mutable_data() = value;
  return array;
}

// Builds a Python list from items that may differ in type, such as arrays, floats and nested
// lists. Plain C++ values have to be wrapped first, as in py::float_(r.E).
py::list list_from(std::initializer_list<py::object> items) {
  py::list list;
  for (const py::object& item : items) list.append(item);
  return list;
}

// Gives a list of two Python floats, not an array. Some records use to_array for the same kind of
// pair, so the two are not interchangeable for callers.
py::list list_of(const std::array<double, 2>& pair) {
  return list_from({py::float_(pair[0]), py::float_(pair[1])});
}

// Keeps one array per row in a list, so rows need not have equal lengths, as with the curves of
// runs that differ in row count.
py::list arrays(const std::vector<std::vector<double>>& rows) {
  py::list list;
  for (const auto& row : rows) list.append(to_array(row));
  return list;
}

py::list pairs(const std::vector<std::array<double, 2>>& rows) {
  py::list list;
  for (const auto& row : rows) list.append(list_of(row));
  return list;
}

// ---- ASTM methods ---------------------------------------------------------------------------

py::tuple e698(py::object, py::object tgdata, py::object n_eachfile, py::object save) {
  // The unnamed first parameter is the Python self, which this calculation does not need. The save
  // flag is read after the calculation, so a method that throws leaves no figure behind.
  const E698Result r = astm_e698(data::runs_from_tgdata(tgdata, n_eachfile));
  if (interop::to_truth(save, "save")) save_e698_figure(r);
  return py::make_tuple(r.E, to_array(r.inverse_peak_temperature), to_array(r.log10_beta),
                        to_array(r.line_x), to_array(r.line_y), r.r_squared);
}

py::tuple e1641_fit(py::object, py::object tgdata, py::object n_eachfile, py::object isoalpha) {
  // Fits at a level chosen by the caller and draws nothing. It returns A and its error as they
  // are, while the e1641 wrapper returns log10_A and leaves out the error of A.
  const E1641FitResult r = astm_e1641_fit(data::runs_from_tgdata(tgdata, n_eachfile),
                                          interop::to_number(isoalpha, "isoalpha"));
  return py::make_tuple(r.E, r.E_err, r.A, r.A_err, r.r_squared,
                        list_from({to_array(r.inverse_T), to_array(r.log10_beta)}),
                        list_from({list_of(r.line_x), list_of(r.line_y)}));
}

py::tuple e1641(py::object, py::object tgdata, py::object n_eachfile, py::object save,
                py::object save2) {
  // The level goes back as a zero-dimensional array. error_bars accepts that form for X, because
  // number_or_numbers refuses only more than one dimension.
  const py::array_t<double> isoalpha = zero_dimensional(kE1641Level);
  const E1641Result r = astm_e1641(data::runs_from_tgdata(tgdata, n_eachfile));
  // The two flags are independent: either figure can be saved without the other, and both draw
  // from the same result.
  if (interop::to_truth(save, "save")) save_e1641_figure(r);
  if (interop::to_truth(save2, "save2")) save_e1641_error_bar_figure(r);
  return py::make_tuple(r.fit.E, r.log10_A, r.fit.r_squared, to_array(r.fit.inverse_T),
                        to_array(r.fit.log10_beta), list_of(r.fit.line_x), list_of(r.fit.line_y),
                        isoalpha, r.fit.E_err);
}

py::list e2890(py::object, py::object tgdata, py::object n_eachfile, py::object save) {
  const E2890Result r = astm_e2890(data::runs_from_tgdata(tgdata, n_eachfile));
  if (interop::to_truth(save, "save")) save_e2890_figures(r);
  // The first two entries hold what each plot needs: x, y, line x and line y, with the Kissinger
  // plot first. E and log10_A follow as floats, but both R² values are text with five decimals, so
  // a caller has to parse them before calculating.
  return list_from({list_from({to_array(r.inverse_peak_temperature), to_array(r.kissinger_y),
                               list_of(r.kissinger_line_x), list_of(r.kissinger_line_y)}),
                    list_from({to_array(r.inverse_peak_temperature), to_array(r.log_half_width),
                               list_of(r.width_line_x), list_of(r.width_line_y)}),
                    py::float_(r.E), py::float_(r.log10_A),
                    py::str(r_squared_text(r.kissinger_r_squared)),
                    py::str(r_squared_text(r.width_r_squared))});
}

py::tuple alpha_calculated(py::object self, py::object tgdata, py::object n_eachfile, py::object E,
                           py::object A, py::object exportname, py::object currentname) {
  const std::vector<numerics::Run> runs = data::runs_from_tgdata(tgdata, n_eachfile);
  // E and A are converted before anything is simulated or drawn, so an unusable number stops the
  // call early.
  const double energy = interop::to_number(E, "E");
  const double factor = interop::to_number(A, "A");
  // The call serves only as a type check: its result is dropped, and a wrong type is still
  // reported under the argument's name.
  if (!currentname.is_none()) to_text(currentname, "currentname");  // the window's method is used
  // A truthy exportname such as "run1" gives "run1_exp.png". Otherwise the name comes from the
  // window's current method with the suffix "_cur.png", and only this branch uses self. The name
  // is settled before the simulation starts.
  const std::string file_name = interop::to_truth(exportname, "exportname")
                                    ? to_text(exportname, "exportname") + "_exp.png"
                                    : window::MainWindow(self).current_method() + "_cur.png";
  const ConversionFitSeries series = simulate_conversion(runs, energy, factor);
  save_conversion_fit_figure(series, file_name);
  return py::make_tuple(arrays(series.T), arrays(series.measured), arrays(series.simulated));
}

// A number or a one-dimensional sequence of them.
interop::DoubleArray number_or_numbers(py::handle values, const std::string& name) {
  // A single number becomes an array of zero dimensions whose size() is 1, so callers can compare
  // sizes without treating it as a special case.
  interop::DoubleArray array = interop::as_number_array(values, name);
  if (array.ndim() > 1) {
    throw py::value_error(name +
                          " must be a number or a one-dimensional sequence of numbers, got " +
                          std::to_string(array.ndim()) + " dimensions");
  }
  return array;
}

// The levels X may be one number (ASTM E1641) or many. One value of Y per level, and one error
// for all of them or one for each.
py::object error_bars(py::object, py::object X, py::object Y, py::object Y_err,
                      py::object data_obtained_from, py::object fig_name, py::object Y_Axis_unit) {
  const interop::DoubleArray levels = number_or_numbers(X, "X");
  const interop::DoubleArray values = number_or_numbers(Y, "Y");
  const interop::DoubleArray errors = number_or_numbers(Y_err, "Y_err");
  // Sizes are compared, not shapes, so a plain number for X matches a one-element list for Y.
  if (values.size() != levels.size()) {
    throw py::value_error("Y has " + std::to_string(values.size()) + " values for the " +
                          std::to_string(levels.size()) + " levels of X; it needs one for each");
  }
  // For 19 values, 1 or 19 errors are accepted and 2 are refused. The check on Y comes first, so
  // matching Y also means matching X.
  if (errors.size() != 1 && errors.size() != values.size()) {
    throw py::value_error("Y_err has " + std::to_string(errors.size()) + " values for the " +
                          std::to_string(values.size()) +
                          " of Y; it needs one for all of them or one for each");
  }
  save_error_bar_figure(levels, values, errors, to_text(data_obtained_from, "data_obtained_from"),
                        to_text(fig_name, "fig_name"), to_text(Y_Axis_unit, "Y_Axis_unit"));
  return py::none();
}

// ---- isoconversional methods and the numerical fit --------------------------------------------

IsoconversionalResult isoconversional_run(Isoconversional method, py::handle tgdata,
                                          py::handle n_eachfile, py::handle levels, py::handle save,
                                          py::handle save2) {
  // Shared by the three isoconversional wrappers, which differ only in the method passed and in
  // how they pack the result. The same method value has to reach the figure functions, since it
  // selects their file names and labels.
  const IsoconversionalResult r =
      isoconversional(method, data::runs_from_tgdata(tgdata, n_eachfile), level_count(levels));
  if (interop::to_truth(save, "save")) save_isoconversional_figure(method, r);
  if (interop::to_truth(save2, "save2")) save_isoconversional_error_bars(method, r);
  return r;
}

// Packs the record shared by OFW and KAS. Energies appear in two units: E and its mean in J/mol
// near the front, E_kJ and E_err_kJ in kJ/mol near the end. The logarithm of A stands both second
// and twelfth, so removing the apparent duplicate would shift the entries after it.
py::tuple model_free_record(const IsoconversionalResult& r) {
  const KineticMeans means = r.means();
  // Held in a local because log10_A() builds a new vector at each call and the record needs it
  // twice.
  const std::vector<double> log10_A = r.log10_A();
  return py::make_tuple(to_array(r.E), to_array(log10_A), means.E, means.log_A,
                        to_array(r.r_squared), arrays(r.x), arrays(r.y), pairs(r.line_x),
                        pairs(r.line_y), to_array(r.levels), to_array(r.E_kJ()), to_array(log10_A),
                        to_array(r.E_err_kJ()), to_array(r.log10_A_err()));
}

template <Isoconversional method>
py::tuple model_free(py::object, py::object tgdata, py::object n_eachfile, py::object levels,
                     py::object save, py::object save2) {
  // With the method as a template argument, each instance is an ordinary function whose address
  // can be bound, and its signature has no extra parameter for Python to fill.
  return model_free_record(isoconversional_run(method, tgdata, n_eachfile, levels, save, save2));
}

py::list friedman(py::object, py::object tgdata, py::object n_eachfile, py::object levels,
                  py::object save, py::object save2) {
  const IsoconversionalResult r =
      isoconversional_run(Isoconversional::Friedman, tgdata, n_eachfile, levels, save, save2);
  // Friedman has its own record: a list instead of a tuple, plot data first, no means, and both E
  // and E_err in J/mol. Code that unpacks the OFW or KAS record cannot be reused for it.
  return list_from({arrays(r.x), arrays(r.y), pairs(r.line_x), pairs(r.line_y), to_array(r.levels),
                    to_array(r.E), to_array(r.E_err), to_array(r.log10_A()),
                    to_array(r.log10_A_err()), to_array(r.r_squared)});
}

py::tuple numerical_optimization(py::object, py::object tgdata, py::object n_eachfile,
                                 py::object levels) {
  const std::vector<numerics::Run> runs = data::runs_from_tgdata(tgdata, n_eachfile);
  // NIsoalpha is not used (the fit always takes 100 steps), but it is still a number of levels.
  if (!levels.is_none()) interop::to_whole_number(levels, "NIsoalpha");
  const NOptResult r = numerical_fit(runs);
  // Unlike the other methods, this one has no save flag, so the figure function runs at every
  // call.
  show_numerical_fit_figure(r);
  return py::make_tuple(to_array(r.E_kJ), to_array(r.log10_A));
}

}  // namespace

// The strings are the method and keyword names Python callers use, so changing one breaks their
// calls. The py::arg entries follow the order of the C++ parameters after self; swapping two would
// silently route a keyword to the wrong parameter, because all of them are py::object.
void bind(interop::ClassBuilder& kinvera) {
  const auto none = py::none();
  kinvera.def("ASTME698", &e698, py::arg("TGData") = none, py::arg("n_eachfile") = none,
              py::arg("save") = none);
  kinvera.def("ASTME1641", &e1641, py::arg("TGData") = none, py::arg("n_eachfile") = none,
              py::arg("save") = none, py::arg("save2") = none);
  kinvera.def("ASTME1641_f", &e1641_fit, py::arg("TGData") = none, py::arg("n_eachfile") = none,
              py::arg("isoalpha") = none);
  kinvera.def("ASTME2890", &e2890, py::arg("TGData") = none, py::arg("n_eachfile") = none,
              py::arg("save") = none);
  kinvera.def("Alpha_calculated", &alpha_calculated, py::arg("TGData") = none,
              py::arg("n_eachfile") = none, py::arg("E") = none, py::arg("A") = none,
              py::arg("exportname") = none, py::arg("currentname") = none);
  kinvera.def("selfplot_errbar", &error_bars, py::arg("X") = none, py::arg("Y") = none,
              py::arg("Y_err") = none, py::arg("data_obtained_from") = none,
              py::arg("fig_name") = none, py::arg("Y_Axis_unit") = none);
  // The default of 19 levels spaces the conversions from 0.05 to 0.95 exactly 0.05 apart: 18 steps
  // over a span of 0.90.
  kinvera.def("OFW", &model_free<Isoconversional::OFW>, py::arg("TGData") = none,
              py::arg("n_eachfile") = none, py::arg("NIsoalpha") = 19, py::arg("save") = none,
              py::arg("save2") = none);
  kinvera.def("KAS", &model_free<Isoconversional::KAS>, py::arg("TGData") = none,
              py::arg("n_eachfile") = none, py::arg("NIsoalpha") = 19, py::arg("save") = none,
              py::arg("save2") = none);
  kinvera.def("Friedman", &friedman, py::arg("TGData") = none, py::arg("n_eachfile") = none,
              py::arg("NIsoalpha") = 19, py::arg("save") = none, py::arg("save2") = none);
  // NIsoalpha defaults to None here, not 19, which matches the wrapper's treatment of None as not
  // given.
  kinvera.def("NumericalOptimization", &numerical_optimization, py::arg("TGData") = none,
              py::arg("n_eachfile") = none, py::arg("NIsoalpha") = none);
}

}  // namespace kinvera::kinetics
