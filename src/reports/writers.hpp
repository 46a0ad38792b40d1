// The seven report writers: each runs its method again with its figures, simulates the mass
// curves where its workbook shows them, and saves one workbook into the export folder. Each
// returns the full path of the workbook it saved.
#pragma once

#include <string>

#include "reports/frame.hpp"

namespace kinvera::reports {

std::string export_e698(const ReportInput& input);
std::string export_e2890(const ReportInput& input);
std::string export_e1641(const ReportInput& input);
std::string export_numerical_fit(const ReportInput& input);
std::string export_kas(const ReportInput& input);
std::string export_ofw(const ReportInput& input);
std::string export_friedman(const ReportInput& input);

}  // namespace kinvera::reports
