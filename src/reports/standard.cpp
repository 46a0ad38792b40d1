// The workbooks of the three ASTM methods and of the numerical first-order fit.
//
//   E698.xlsx          one peak point per file in rows 16 and 17; no pre-exponential ("Null")
//   E2890.xlsx         the peak points of both fits in rows 16/17 and 19/20; B9 joins the R² texts
//   E1641.xlsx         the points at conversion 0.05 in rows 16/17, the energy with its error at
//                      I19:K20 and the simulated mass of every file from N19
//   Kinetic-NOpt.xlsx  the means of the fit's steps and the simulated mass of every file from A16
#include <cmath>
#include <cstdio>

#include "kinetics/astm/conversion_fit.hpp"
#include "kinetics/astm/e1641.hpp"
#include "kinetics/astm/e2890.hpp"
#include "kinetics/astm/e698.hpp"
#include "kinetics/isoconversional/numerical_fit.hpp"
#include "numerics/text.hpp"
#include "reports/blocks.hpp"
#include "reports/workbooks.hpp"
#include "reports/writers.hpp"

namespace kinvera::reports {
namespace {

// A value rounded to a whole number (a half to the even one) and written as an integer reads.
std::string whole_number_text(double value) {
  const double rounded = std::nearbyint(value);
  if (!std::isfinite(rounded)) return numerics::float_text(rounded);
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", rounded == 0 ? 0.0 : rounded);
  return buffer;
}

// One point per file: a single row of the per-file columns.
FilePoints one_row(const std::vector<double>& x, const std::vector<double>& y) {
  return {{x}, {y}};
}

ReportBook begin(const Frame& frame, const Results& results, const ReportInput& input) {
  ReportBook book(frame);
  book.write_results(results, input.stems);
  book.place_pictures();
  return book;
}

std::string simulated_figure(const Frame& frame) {
  return frame.pictures.back().file;
}

}  // namespace

std::string export_e698(const ReportInput& input) {
  const kinetics::E698Result r = kinetics::astm_e698(input.runs);
  kinetics::save_e698_figure(r);
  const ReportBook book = begin(
      kE698Workbook,
      {.energy = number_text(r.E, 2), .pre_exponential = "Null", .r2 = number_text(r.r_squared, 2)},
      input);
  // These titles over 1/T_p and log10 β are kept: stored workbooks and their readers rely on them.
  write_file_pairs(book.pictures(), 16, "X-1000/T", "Y-Ln(dα/dβ)",
                   one_row(r.inverse_peak_temperature, r.log10_beta), input.stems.size());
  return book.save(input.folder);
}

std::string export_e2890(const ReportInput& input) {
  const kinetics::E2890Result r = kinetics::astm_e2890(input.runs);
  kinetics::save_e2890_figures(r);
  const ReportBook book = begin(kE2890Workbook,
                                {.energy = number_text(r.E, 2),
                                 .pre_exponential = number_text(r.log10_A, 2),
                                 .r2 = kinetics::r_squared_text(r.kissinger_r_squared) + "," +
                                       kinetics::r_squared_text(r.width_r_squared)},
                                input);
  const size_t files = input.stems.size();
  write_file_pairs(book.pictures(), 16, "X-1/T(K^-1)", "Y-ln(beta/T^2)",
                   one_row(r.inverse_peak_temperature, r.kissinger_y), files);
  write_file_pairs(book.pictures(), 19, "X-1/T(K^-1)", "Y-ln(t)(min)",
                   one_row(r.inverse_peak_temperature, r.log_half_width), files);
  return book.save(input.folder);
}

std::string export_e1641(const ReportInput& input) {
  const kinetics::E1641Result r = kinetics::astm_e1641(input.runs);
  const kinetics::E1641FitResult& fit = r.fit;
  kinetics::save_e1641_figure(r);
  kinetics::save_e1641_error_bar_figure(r);
  const double energy_kj = fit.E / 1000;
  const double error_kj = fit.E_err / 1000;
  const SimulatedMass mass =
      kinetics::simulate_conversion(input.runs, fit.E, std::pow(10.0, r.log10_A));
  kinetics::save_conversion_fit_figure(mass, simulated_figure(kE1641Workbook));

  const ReportBook book = begin(kE1641Workbook,
                                {.energy = number_text(energy_kj, 2),
                                 .pre_exponential = number_text(r.log10_A, 2),
                                 .r2 = number_text(fit.r_squared, 2)},
                                input);
  const xl::Sheet& sheet = book.pictures();
  sheet.set("I19", "X-α");
  sheet.set("J19", "Y-E");
  sheet.set("K19", "E_err");
  write_file_pairs(sheet, 16, "X-1/T(K^-1)", "Y-log_10(β)", one_row(fit.inverse_T, fit.log10_beta),
                   input.stems.size());
  sheet.set("I20", numerics::float_text(r.level));
  // Rounded in J/mol and then divided: up to five decimals in kJ/mol.
  sheet.set("J20", numerics::float_text(numerics::round_to(fit.E, 2) / 1000));
  sheet.set("K20", whole_number_text(error_kj));
  write_simulation(sheet, 13, 19, 99, mass, input.stems);
  return book.save(input.folder);
}

std::string export_numerical_fit(const ReportInput& input) {
  const kinetics::NOptResult r = kinetics::numerical_fit(input.runs);
  const kinetics::KineticMeans means = kinetics::kinetic_means(r.E_kJ, r.log10_A);
  const SimulatedMass mass =
      kinetics::simulate_conversion(input.runs, means.E * 1000, std::pow(10.0, means.log_A));
  kinetics::save_conversion_fit_figure(mass, simulated_figure(kNumericalFitWorkbook));

  const ReportBook book = begin(kNumericalFitWorkbook,
                                {.energy = number_text(means.E, 2),
                                 .pre_exponential = number_text(means.log_A, 2),
                                 .pre_exponential_label = "A",
                                 .validity = kinetics::validity_text(means, "steps")},
                                input);
  write_simulation(book.pictures(), 0, 16, 99, mass, input.stems);
  return book.save(input.folder);
}

}  // namespace kinvera::reports
