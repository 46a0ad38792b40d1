#include "reports/frame.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "interop/tool.hpp"
#include "interop/whole_file.hpp"
#include "numerics/text.hpp"

namespace kinvera::reports {
namespace {

// Width and height of every picture, in the units of openpyxl's image.
constexpr double kPictureWidth = 285.7142857142857;
constexpr double kPictureHeight = 239.04761904761904;

constexpr std::array<const char*, 4> kPictureColumns{"A", "I", "N", "S"};

std::string join_stems(std::span<const std::string> stems) {
  std::string joined;
  for (size_t k = 0; k < stems.size(); ++k) {
    if (k) joined += ",";
    joined += stems[k];
  }
  return joined;
}

}  // namespace

std::string number_text(double value, int digits) {
  return numerics::float_text(numerics::round_to(value, digits));
}

double finite_mean(std::span<const double> values) {
  double sum = 0;
  size_t count = 0;
  for (const double value : values) {
    if (!std::isfinite(value)) continue;
    sum += value;
    ++count;
  }
  return count ? sum / static_cast<double>(count) : std::numeric_limits<double>::quiet_NaN();
}

std::string export_path(const std::string& folder, const std::string& file_name) {
  return interop::path_text(interop::native_path(folder) / interop::native_path(file_name));
}

ReportBook::ReportBook(const Frame& frame)
    : frame_(frame),
      notice_(book_.active()),
      picture_sheet_(book_.create_sheet("数据图谱")),
      raw_sheet_(frame.raw_sheet ? std::optional(book_.create_sheet("原始数据")) : std::nullopt),
      result_sheet_(book_.create_sheet("result")) {
  write_notice(notice_);
  notice_.set_title("版权声明");
}

const xl::Sheet& ReportBook::raw() const {
  if (!raw_sheet_) throw std::logic_error(std::string(frame_.file_name) + " has no raw sheet");
  return *raw_sheet_;
}

void ReportBook::write_results(const Results& results, std::span<const std::string> stems) const {
  const xl::Sheet& sheet = result_sheet_;
  sheet.set("A1", std::string("METHOD:") + frame_.method);
  sheet.set("A3", "raw data:" + join_stems(stems));
  sheet.set("A6", "kinetic parameters results");
  sheet.set("A7", frame_.energy_label);
  sheet.set("B7", results.energy);
  sheet.set("A8", results.pre_exponential_label);
  sheet.set("B8", results.pre_exponential);
  if (results.r2) {
    sheet.set("A9", "R2");
    sheet.set("B9", *results.r2);
  }
  if (!results.validity.empty()) sheet.set("A11", results.validity);
}

void ReportBook::place_pictures() const {
  if (frame_.pictures.size() > kPictureColumns.size()) {
    throw std::logic_error(std::string(frame_.file_name) + " has too many pictures");
  }
  std::vector<xl::Image> images;
  for (size_t i = 0; i < frame_.pictures.size(); ++i) {
    if (frame_.pictures[i].header) {
      picture_sheet_.set(std::string(kPictureColumns[i]) + "1",
                         "Manual Name " + std::to_string(i + 1) + ":");
    }
    images.push_back(xl::Image::load(interop::tool::image_file(frame_.pictures[i].file)));
    images.back().set_size(kPictureWidth, kPictureHeight);
  }
  for (size_t i = 0; i < images.size(); ++i) {
    picture_sheet_.add_image(images[i], std::string(kPictureColumns[i]) + "2");
  }
}

std::string ReportBook::save(const std::string& folder) const {
  const std::string path = export_path(folder, frame_.file_name);
  try {
    book_.save(path);
  } catch (py::error_already_set& error) {
    if (!error.matches(PyExc_Exception)) throw;
    interop::raise_write_failure(error, "the workbook", path);
  }
  return path;
}

}  // namespace kinvera::reports
