/*
 * Converts between the flat Python list of test file entries and typed runs. Reading walks the
 * list in strides of n_eachfile, after entries_per_file has checked the stride and file_count has
 * derived the number of files from it. Writing appends four entries per run, so its result reads
 * back with a stride of 4.
 */
#include "data/tgdata.hpp"

#include <limits>

namespace kinvera::data {

int entries_per_file(py::handle n_eachfile, const char* count_name) {
  const std::string name = count_name;
  // The value stays a long until both bounds are checked; narrowing it earlier could wrap a large
  // number into a plausible int.
  const long n = interop::to_whole_number(n_eachfile, name);
  if (n < kEntriesPerFile) {
    throw py::value_error(name + " must be at least 4, got " + std::to_string(n));
  }
  if (n > std::numeric_limits<int>::max()) {
    throw py::value_error(name + " " + std::to_string(n) + " is far too large");
  }
  return static_cast<int>(n);
}

std::string entry_name(size_t index, int n_eachfile) {
  static constexpr const char* kinds[] = {"temperature", "mass", "heating rate"};
  const size_t n = static_cast<size_t>(n_eachfile);
  // With n_eachfile 4, index 7 gives position 3, the last of its group, so it is the time of test
  // file 7 / 4 + 1 = 2. With n_eachfile 5, position 3 is only an "entry" and position 4 is the
  // time.
  const size_t position = index % n;
  const std::string kind = position < 3 ? kinds[position] : position == n - 1 ? "time" : "entry";
  return "TGData[" + std::to_string(index) + "] (the " + kind + " of test file " +
         std::to_string(index / n + 1) + ")";
}

size_t file_count(py::handle tgdata, py::handle n_eachfile, const char* count_name) {
  if (tgdata.is_none()) throw py::type_error("TGData is missing");
  interop::require_list(tgdata, "TGData", "the test files' arrays and heating rates");
  // Integer division drops an incomplete last group: 10 entries at 4 per file count as 2 files.
  // The divisor is at least 4, so it cannot be zero.
  return py::len(tgdata) / static_cast<size_t>(entries_per_file(n_eachfile, count_name));
}

std::vector<numerics::Run> runs_from_tgdata(py::handle tgdata, py::handle n_eachfile,
                                            const char* count_name) {
  const int n = entries_per_file(n_eachfile, count_name);
  const size_t files = file_count(tgdata, n_eachfile, count_name);
  // This cast checks nothing itself; it relies on file_count having accepted tgdata just before.
  py::sequence entries = py::reinterpret_borrow<py::sequence>(tgdata);
  std::vector<numerics::Run> runs(files);
  for (size_t i = 0; i < files; ++i) {
    const size_t base = i * static_cast<size_t>(n);
    numerics::Run& run = runs[i];
    run.T = interop::to_vector(entries[base], entry_name(base, n));
    run.G = interop::to_vector(entries[base + 1], entry_name(base + 1, n));
    run.beta = interop::to_number(entries[base + 2], entry_name(base + 2, n));
    // The time is the last entry of the group, not the fourth. With n = 6, file 2 starts at 6 and
    // its time is entry 11, while entries 9 and 10 are not read.
    run.t = interop::to_vector(entries[base + n - 1], entry_name(base + n - 1, n));
    if (run.G.size() != run.T.size() || run.t.size() != run.T.size()) {
      throw py::value_error("test file " + std::to_string(i + 1) +
                            ": temperature, mass and time differ in length");
    }
  }
  return runs;
}

py::list to_tgdata(std::span<const numerics::Run> runs) {
  py::list list;
  for (const numerics::Run& run : runs) {
    list.append(interop::to_array(run.T));
    list.append(interop::to_array(run.G));
    list.append(py::float_(run.beta));
    list.append(interop::to_array(run.t));
  }
  return list;
}

}  // namespace kinvera::data
