// The seven report workbooks: method line, energy label, file name, raw sheet and pictures.
#pragma once

#include "reports/frame.hpp"

namespace kinvera::reports {

// The picture lists stand above the frames because the frame initialisers name them. As inline
// constexpr objects they are shared by all source files that include this header.
inline constexpr Picture kE698Pictures[] = {{"E698.png"}};
inline constexpr Picture kE2890Pictures[] = {{"E2890_1.png"}, {"E2890_2.png", false}};
// The names follow no common pattern, such as "E1641.png" beside "1641_E.png", so they are written
// out instead of being built from a prefix.
inline constexpr Picture kE1641Pictures[] = {{"E1641.png"}, {"1641_E.png"}, {"E1641_exp.png"}};
inline constexpr Picture kNumericalFitPictures[] = {{"Knopt_exp.png"}};
inline constexpr Picture kKasPictures[] = {
    {"KAS.png"}, {"KAS_E.png"}, {"KAS_log10_A.png"}, {"KAS_exp.png"}};
inline constexpr Picture kOfwPictures[] = {
    {"OFW.png"}, {"OFW_E.png"}, {"OFW_log10_A.png"}, {"OFW_exp.png", false}};
inline constexpr Picture kFriedmanPictures[] = {
    {"Friedman.png"}, {"Friedman_E.png"}, {"Friedman_logA.png"}, {"Friedman_exp.png"}};

inline constexpr Frame kE698Workbook{"ASTM E698", "E(J/mol)", "E698.xlsx", false, kE698Pictures};
inline constexpr Frame kE2890Workbook{"ASTM E2890", "E(J/mol)", "E2890.xlsx", false,
                                      kE2890Pictures};
// Energy units differ between workbooks: 150 under this kJ/mol label is 150000 under the J/mol
// label of kE2890Workbook, so a label changes only together with the scale of its numbers.
inline constexpr Frame kE1641Workbook{"ASTM E1641", "E(kJ/mol)", "E1641.xlsx", false,
                                      kE1641Pictures};
// "E(KJ/mol)" with a capital K is kept: stored workbooks and their readers rely on it.
inline constexpr Frame kNumericalFitWorkbook{"Kinetic NOpt", "E(KJ/mol)", "Kinetic-NOpt.xlsx",
                                             false, kNumericalFitPictures};
// The fourth value, the raw sheet switch, is true from this frame on and false in the four before
// it.
inline constexpr Frame kKasWorkbook{"Kissinger-Akahira-Sunose", "E(J/mol)",
                                    "Kissinger-Akahira-Sunose.xlsx", true, kKasPictures};
inline constexpr Frame kOfwWorkbook{"Ozawa-Flynn-Wall", "E(kJ/mol)", "Ozawa-Flynn-Wall.xlsx", true,
                                    kOfwPictures};
inline constexpr Frame kFriedmanWorkbook{"Friedman", "E(kJ/mol)", "Friedman.xlsx", true,
                                         kFriedmanPictures};

}  // namespace kinvera::reports
