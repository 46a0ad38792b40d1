// The test files of one action. Every view, picture and export reads the files it works on
// afresh, through this one function, so that all of them agree on which files take part.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/import.hpp"
#include "numerics/run.hpp"
#include "window/main_window.hpp"

namespace kinvera::views {

// What the import gave for a list of names: file k of each form is names[k].
struct ImportedFiles {
  std::vector<std::string> names;   // file names with extension, as the tree shows them
  py::object tgdata;                // TGData, as ImportTGData returned it
  py::object lines_eachfile;        // its entries per file, handed on as n_eachfile
  std::vector<numerics::Run> runs;  // the same files, typed, each named as in `names`

  size_t size() const { return names.size(); }
};

// The checked files, in tree order: names, then paths through filepathdict, then ImportTGData
// with the paths joined by ",". Nothing when fewer than three files are checked, or when the
// import stopped early at a file that it could not read: it has shown its message then, and a
// result from fewer files than are checked would be wrong. Errors of the import pass on. A run
// with a row that is not a finite number (an empty workbook row, "nan" in a text file) is refused
// here for every view, picture and export, as the methods refuse it, by the line of a text file
// or the row of a sheet: "test file 2 (run2.xlsx): row 101 holds a value that is not a finite
// number". The runs keep where their rows stand in their files.
std::optional<ImportedFiles> import_checked(const window::MainWindow& window);

// The same for given names (the raw overview reads every loaded file), without the three-file
// test: the import refuses fewer paths itself.
std::optional<ImportedFiles> import_files(const window::MainWindow& window,
                                          std::vector<std::string> names);

}  // namespace kinvera::views
