// The export command: the curve tables ticked under "Select Method Export Data", written into a
// folder the user picks, and the report writers of the ticked methods.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "interop/classes.hpp"

namespace kinvera::commands {

// OnExportData2 (the "Export Data" button: reports on worker threads) and OnExportData (the same
// export on the calling thread, inside the host's task marker).
void bind_export(interop::ClassBuilder& kinvera);

// The stem of a file name: every ".txt", then ".xlsx", ".csv" and ".xls" removed, wherever they
// stand (run1.xlsx gives run1, a.txt.csv gives a). Names whose stems would collide keep their
// whole name, so that no table or column of one file is taken for another's.
std::vector<std::string> file_stems(std::span<const std::string> names);

}  // namespace kinvera::commands
