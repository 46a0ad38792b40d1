// TGData, the flat record of imported test files, and its typed form.
//
// TGData holds `n_eachfile` (always 4) entries per file, in file order: temperature array (K),
// mass array (% of the initial mass), heating rate (K/min, one number), time array (min).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "interop/py.hpp"
#include "numerics/run.hpp"

namespace kinvera::data {

inline constexpr int kEntriesPerFile = 4;

// The runs of a TGData list. Raises TypeError / ValueError for a record of the wrong shape; the
// number of entries per file is named `count_name` (the report writers call it lines_eachfile).
std::vector<numerics::Run> runs_from_tgdata(py::handle tgdata, py::handle n_eachfile,
                                            const char* count_name = "n_eachfile");

// n_eachfile checked: a whole number of at least 4.
int entries_per_file(py::handle n_eachfile, const char* count_name = "n_eachfile");

// How an entry of TGData is named in errors: "TGData[5] (the mass of test file 2)".
std::string entry_name(size_t index, int n_eachfile);

// Number of files: len(TGData) // n_eachfile. TGData must be a sequence other than text.
size_t file_count(py::handle tgdata, py::handle n_eachfile, const char* count_name = "n_eachfile");

// A TGData list of new arrays for the given runs.
py::list to_tgdata(std::span<const numerics::Run> runs);

}  // namespace kinvera::data
