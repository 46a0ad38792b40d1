// The frame that every report workbook shares: the notice sheet, the picture sheet with its
// headers and pictures, the raw sheet of the isoconversional methods, the result sheet, and the
// save into the export folder.
//
// Sheets, in this order: "版权声明" (notice, the sheet a workbook opens on), "数据图谱" (pictures
// in row 2, plotted data from row 16), "原始数据" (isoconversional methods only), "result".
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "interop/openpyxl.hpp"
#include "kinetics/means.hpp"
#include "numerics/run.hpp"

namespace kinvera::reports {

namespace xl = interop::openpyxl;
using xl::CellValue;

// What a writer is given: the imported runs, the file stems in tree order (stem k names run k)
// and the export folder.
struct ReportInput {
  std::vector<numerics::Run> runs;
  std::vector<std::string> stems;
  std::string folder;
};

// The text of a value rounded to `digits` places, as the interpreter writes a float: 0.00123,
// 3.14, 2.5, 2.0, 1e-05.
std::string number_text(double value, int digits);

// One picture of the picture sheet: its file in the image folder and whether its column carries
// a "Manual Name k:" header in row 1. Pictures stand at A2, I2, N2 and S2, in table order.
struct Picture {
  const char* file;
  bool header = true;
};

// What one writer puts into the frame.
struct Frame {
  const char* method;        // "ASTM E698": A1 of "result" reads "METHOD:ASTM E698"
  const char* energy_label;  // A7: "E(J/mol)", "E(kJ/mol)" or "E(KJ/mol)"
  const char* file_name;     // "E698.xlsx"
  bool raw_sheet;
  std::span<const Picture> pictures;
};

// The result sheet's values: B7, the label and value of row 8, and B9 (none: no row 9). A11
// tells how many levels or steps the means are over when some were left out.
struct Results {
  CellValue energy;
  CellValue pre_exponential;
  std::optional<CellValue> r2 = std::nullopt;
  const char* pre_exponential_label = "lnA";
  std::string validity = {};
};

// The mean of the finite values (NaN when there is none): the mean R² of a method's levels.
double finite_mean(std::span<const double> values);

// The full path of a file in the export folder, joined as the system joins paths.
std::string export_path(const std::string& folder, const std::string& file_name);

class ReportBook {
 public:
  // A new workbook with all the frame's sheets, the notice filled in.
  explicit ReportBook(const Frame& frame);

  const xl::Sheet& pictures() const { return picture_sheet_; }
  const xl::Sheet& raw() const;

  void write_results(const Results& results, std::span<const std::string> stems) const;
  // The row-1 headers, then every picture loaded from the image folder and sized, then anchored.
  void place_pictures() const;
  // Saves into the folder, replacing a workbook of the same name; returns the full path. A save
  // that fails leaves the earlier workbook as it was and raises a WriteFailure.
  std::string save(const std::string& folder) const;

 private:
  const Frame& frame_;
  xl::Workbook book_;
  xl::Sheet notice_;
  xl::Sheet picture_sheet_;
  std::optional<xl::Sheet> raw_sheet_;
  xl::Sheet result_sheet_;
};

// Writes the notice into a sheet (cells and fonts of column A) and changes nothing else.
void write_notice(const xl::Sheet& sheet);

}  // namespace kinvera::reports
