// The workbooks of the three isoconversional methods. Kissinger-Akahira-Sunose, Ozawa-Flynn-Wall
// and Friedman lay out the same blocks; a row of kLayouts holds what differs.
//
// Picture sheet: the per-file points of the 19 levels (A16 on, a column pair per file); then,
// for exactly three files, layout 1: the level tables I16:K35 and N16:P35, "|" separators in rows
// 1 to 60 and the simulated mass from S16; for any other count, layout 2: a divider row of
// "————" at row 37, the level tables I38:K57 and N38:P57, short separator runs, and the simulated
// mass from row 61. Raw sheet: the 99-level table, with numbers in columns B to D. The level
// tables and the pictures show the method at 19 levels, the raw sheet at 99.
#include <cmath>
#include <stdexcept>

#include "kinetics/isoconversional/frame.hpp"
#include "numerics/text.hpp"
#include "reports/blocks.hpp"
#include "reports/workbooks.hpp"
#include "reports/writers.hpp"

namespace kinvera::reports {
namespace {

using kinetics::Isoconversional;
using kinetics::IsoconversionalResult;
using xl::cell_address;

constexpr int kPictureLevels = 19;
constexpr int kRawLevels = 99;

// How the result sheet states the means: E as text in J/mol (Kissinger-Akahira-Sunose), as text
// in kJ/mol (Ozawa-Flynn-Wall), or E in kJ/mol and log10 A as numbers (Friedman).
enum class MeanCells { TextJoules, TextKilojoules, NumberKilojoules };

struct IsoconversionalLayout {
  Isoconversional method;
  Frame frame;
  MeanCells means;
  bool per_hour;        // A per hour: the simulation, per minute, gets A / kMinutesPerHour
  const char* x_title;  // row 16 of the points table
  const char* y_title;
  std::span<const int> separator_columns_1;  // layout 1: "|" in rows 1 to 60 of these columns
  int simulation_rows_1;                     // layout 1: points of each series written
  std::span<const int> divider_rows_2;  // layout 2: "————" in columns A to S of these rows
  int separator_last_row_2;             // layout 2: "|" in H and M, rows 1 to 15 and 38 to this
  int simulation_column_2;              // layout 2: first column of the simulated mass
};

constexpr int kTwoSeparators[] = {7, 12};        // H, M
constexpr int kThreeSeparators[] = {7, 12, 17};  // H, M, R
constexpr int kOneDivider[] = {37};
constexpr int kTwoDividers[] = {37, 60};

// KAS's "Y-Ln(β)" over ln(β/T²), Friedman's "X-1000/T" and "Y-Ln(dα/dβ)" over 1/T and ln(dα/dt),
// and OFW's 100 simulated points are kept: stored workbooks and their readers rely on them.
constexpr IsoconversionalLayout kLayouts[] = {
    {Isoconversional::KAS, kKasWorkbook, MeanCells::TextJoules, false, "X-1/T(K^-1)", "Y-Ln(β)",
     kTwoSeparators, 99, kOneDivider, 52, 0},
    {Isoconversional::OFW, kOfwWorkbook, MeanCells::TextKilojoules, false, "X-1/T(K^-1)", "Y-Ln(β)",
     kTwoSeparators, 100, kOneDivider, 52, 1},
    {Isoconversional::Friedman, kFriedmanWorkbook, MeanCells::NumberKilojoules, true, "X-1000/T",
     "Y-Ln(dα/dβ)", kThreeSeparators, 99, kTwoDividers, 58, 1},
};

const IsoconversionalLayout& layout_of(Isoconversional method) {
  for (const IsoconversionalLayout& layout : kLayouts) {
    if (layout.method == method) return layout;
  }
  throw std::logic_error("no report layout for this isoconversional method");
}

constexpr int kColumnH = 7;
constexpr int kColumnM = 12;
constexpr int kDividerColumns = 19;  // A to S
const std::string kSeparator = "|";
const std::string kDivider = "————";

// The two level tables: "X-α", "Y-E", "E_err" over I to K with E and its error in kJ/mol, and
// again over N to P with log10 A and its error; one row per level.
void write_level_tables(const xl::Sheet& sheet, int header_row, const IsoconversionalResult& r) {
  const std::vector<double> energy = r.E_kJ();
  const std::vector<double> energy_error = r.E_err_kJ();
  const std::vector<double> log_a = r.log10_A();
  const std::vector<double> log_a_error = r.log10_A_err();
  struct Column {
    int offset;
    const char* title;
    const std::vector<double>* values;
  };
  // "Y-E" and "E_err" over log10 A too are kept: stored workbooks and their readers rely on them.
  const Column columns[] = {
      {8, "X-α", &r.levels},  {9, "Y-E", &energy}, {10, "E_err", &energy_error},
      {13, "X-α", &r.levels}, {14, "Y-E", &log_a}, {15, "E_err", &log_a_error},
  };
  for (const Column& column : columns) {
    if (column.values->size() != r.levels.size()) {
      throw std::logic_error("the level table's columns differ in length");
    }
    sheet.set(cell_address(column.offset, header_row), column.title);
    for (size_t j = 0; j < column.values->size(); ++j) {
      sheet.set(cell_address(column.offset, header_row + 1 + static_cast<int>(j)),
                number_text((*column.values)[j], 2));
    }
  }
}

void write_layout_1(const xl::Sheet& sheet, const IsoconversionalLayout& layout,
                    const IsoconversionalResult& result, const SimulatedMass& mass,
                    std::span<const std::string> stems) {
  write_level_tables(sheet, 16, result);
  for (int column : layout.separator_columns_1) fill_column(sheet, column, 1, 60, kSeparator);
  write_simulation(sheet, 18, 16, layout.simulation_rows_1, mass, stems);
}

void write_layout_2(const xl::Sheet& sheet, const IsoconversionalLayout& layout,
                    const IsoconversionalResult& result, const SimulatedMass& mass,
                    std::span<const std::string> stems) {
  write_level_tables(sheet, 38, result);
  for (int row : layout.divider_rows_2) {
    for (int column = 0; column < kDividerColumns; ++column) {
      sheet.set(cell_address(column, row), kDivider);
    }
  }
  for (int column : {kColumnH, kColumnM}) {
    fill_column(sheet, column, 1, 15, kSeparator);
    fill_column(sheet, column, 38, layout.separator_last_row_2, kSeparator);
  }
  write_simulation(sheet, layout.simulation_column_2, 61, 99, mass, stems);
}

// "a-Conversion rate", "E", "LnA", "R2"; then per level its text and three numbers: E in J/mol,
// log10 A and R², each rounded to 2 decimals.
void write_raw_sheet(const xl::Sheet& sheet, const IsoconversionalResult& r) {
  sheet.append({"a-Conversion rate", "E", "LnA", "R2"});
  const std::vector<double> log_a = r.log10_A();
  for (size_t m = 0; m < r.levels.size(); ++m) {
    sheet.append({number_text(r.levels[m], 2), numerics::round_to(r.E.at(m), 2),
                  numerics::round_to(log_a.at(m), 2), numerics::round_to(r.r_squared.at(m), 2)});
  }
}

// B7, B8 and B9 of "result", and the E and A that the simulation is run with.
struct Summary {
  Results results;
  double E;  // J/mol
  double A;  // per minute
};

Summary summarise(const IsoconversionalLayout& layout, const IsoconversionalResult& result) {
  const kinetics::KineticMeans means = result.means();
  Summary summary{{.energy = "",
                   .pre_exponential = number_text(means.log_A, 2),
                   .r2 = number_text(finite_mean(result.r_squared), 2),
                   .validity = kinetics::validity_text(means, "levels")},
                  means.E,
                  std::pow(10.0, means.log_A)};
  switch (layout.means) {
    case MeanCells::TextJoules:
      summary.results.energy = number_text(means.E, 2);
      break;
    case MeanCells::TextKilojoules:
      summary.results.energy = number_text(means.E / 1000, 2);
      break;
    case MeanCells::NumberKilojoules: {
      // The simulation takes the rounded values, as the sheet shows them.
      const double energy = numerics::round_to(means.E / 1000, 2);
      const double log_a = numerics::round_to(means.log_A, 2);
      summary.results.energy = energy;
      summary.results.pre_exponential = log_a;
      summary.E = energy * 1000;
      summary.A = std::pow(10.0, log_a);
      break;
    }
  }
  if (layout.per_hour) summary.A /= kinetics::kMinutesPerHour;
  return summary;
}

std::string export_isoconversional(Isoconversional method, const ReportInput& input) {
  const IsoconversionalLayout& layout = layout_of(method);
  const IsoconversionalResult result =
      kinetics::isoconversional(method, input.runs, kPictureLevels);
  kinetics::save_isoconversional_figure(method, result);
  kinetics::save_isoconversional_error_bars(method, result);
  const Summary summary = summarise(layout, result);
  const SimulatedMass mass = kinetics::simulate_conversion(input.runs, summary.E, summary.A);
  kinetics::save_conversion_fit_figure(mass, layout.frame.pictures.back().file);

  const ReportBook book(layout.frame);
  book.write_results(summary.results, input.stems);
  book.place_pictures();
  const xl::Sheet& sheet = book.pictures();
  write_file_pairs(sheet, 16, layout.x_title, layout.y_title, {result.x, result.y},
                   input.stems.size());
  if (input.stems.size() == 3) {
    write_layout_1(sheet, layout, result, mass, input.stems);
  } else {
    write_layout_2(sheet, layout, result, mass, input.stems);
  }
  write_raw_sheet(book.raw(), kinetics::isoconversional(method, input.runs, kRawLevels));
  return book.save(input.folder);
}

}  // namespace

std::string export_kas(const ReportInput& input) {
  return export_isoconversional(Isoconversional::KAS, input);
}
std::string export_ofw(const ReportInput& input) {
  return export_isoconversional(Isoconversional::OFW, input);
}
std::string export_friedman(const ReportInput& input) {
  return export_isoconversional(Isoconversional::Friedman, input);
}

}  // namespace kinvera::reports
