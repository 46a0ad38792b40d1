#include "data/tgdata.hpp"

namespace kinvera::data {
namespace {

int entries_per_file(py::handle n_eachfile) {
  if (n_eachfile.is_none()) throw py::type_error("n_eachfile is missing");
  const int n = py::cast<int>(n_eachfile);
  if (n < 4) throw py::value_error("n_eachfile must be at least 4, got " + std::to_string(n));
  return n;
}

}  // namespace

size_t file_count(py::handle tgdata, py::handle n_eachfile) {
  if (tgdata.is_none()) throw py::type_error("TGData is missing");
  return py::len(tgdata) / static_cast<size_t>(entries_per_file(n_eachfile));
}

std::vector<numerics::Run> runs_from_tgdata(py::handle tgdata, py::handle n_eachfile) {
  const int n = entries_per_file(n_eachfile);
  const size_t files = file_count(tgdata, n_eachfile);
  py::sequence entries = py::reinterpret_borrow<py::sequence>(tgdata);
  std::vector<numerics::Run> runs(files);
  for (size_t i = 0; i < files; ++i) {
    const size_t base = i * static_cast<size_t>(n);
    numerics::Run& run = runs[i];
    run.T = interop::to_vector(entries[base]);
    run.G = interop::to_vector(entries[base + 1]);
    run.beta = py::cast<double>(entries[base + 2]);
    run.t = interop::to_vector(entries[base + n - 1]);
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
