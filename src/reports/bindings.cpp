#include "reports/bindings.hpp"

#include <stdexcept>

#include "data/tgdata.hpp"
#include "interop/whole_file.hpp"
#include "reports/workbooks.hpp"
#include "reports/writers.hpp"
#include "window/log.hpp"

namespace kinvera::reports {
namespace {

struct WriterBinding {
  const char* name;  // method of the window
  std::string (*write)(const ReportInput&);
  const Frame& workbook;
};

const WriterBinding kWriters[] = {
    {"exportE698", &export_e698, kE698Workbook},
    {"exportE2890", &export_e2890, kE2890Workbook},
    {"exportE1641", &export_e1641, kE1641Workbook},
    {"export_KineticNOpt", &export_numerical_fit, kNumericalFitWorkbook},
    {"exportKAS", &export_kas, kKasWorkbook},
    {"exportOFW", &export_ofw, kOfwWorkbook},
    {"exportFriedman", &export_friedman, kFriedmanWorkbook},
};

ReportInput report_input(py::handle tgdata, py::handle lines_eachfile, py::handle checkedfile,
                         py::handle path) {
  ReportInput input{data::runs_from_tgdata(tgdata, lines_eachfile, "lines_eachfile"),
                    interop::to_texts(checkedfile, "checkedfile"), interop::to_text(path, "path")};
  if (input.runs.size() != input.stems.size()) {
    throw std::invalid_argument(std::to_string(input.stems.size()) + " file names were given for " +
                                std::to_string(input.runs.size()) + " imported test files");
  }
  for (size_t k = 0; k < input.runs.size(); ++k) input.runs[k].name = input.stems[k];
  return input;
}

// "export <path> failed: <reason>": the workbook or the figure that could not be written and
// why, or the error that ended the writer.
std::string failure_line(const WriterBinding& writer, py::handle path,
                         const std::exception& error) {
  const std::string target = py::isinstance<py::str>(path)
                                 ? export_path(interop::shown_text(path), writer.workbook.file_name)
                                 : writer.workbook.file_name;
  std::string reason = interop::error_text(error);
  if (const auto* failure = dynamic_cast<const interop::WriteFailure*>(&error)) {
    reason = failure->path() == target ? "the workbook could not be written: " + failure->reason()
                                       : failure->message();
  }
  return "export " + target + " failed: " + reason;
}

// Writes one workbook and logs "export <path> success". A writer that fails (its arguments, the
// method, a figure or the workbook) logs why in one line and passes the error on: a direct call
// gets it, and a report thread ends with the interpreter's report of it.
void run_writer(const WriterBinding& writer, py::object self, py::object tgdata,
                py::object lines_eachfile, py::object checkedfile, py::object path) {
  const window::MainWindow window(self);
  try {
    const std::string saved = writer.write(report_input(tgdata, lines_eachfile, checkedfile, path));
    window::log_ok(window, "export " + saved + " success");
  } catch (py::error_already_set& error) {
    // an interrupt or an exit goes on unlogged
    if (error.matches(PyExc_Exception))
      window::log_error(window, failure_line(writer, path, error));
    throw;
  } catch (const std::exception& error) {
    window::log_error(window, failure_line(writer, path, error));
    throw;
  }
}

void copyright(py::object, py::object ws0) {
  write_notice(xl::Sheet::handed(std::move(ws0), "ws0"));
}

}  // namespace

void bind(interop::ClassBuilder& kinvera) {
  for (const WriterBinding& writer : kWriters) {
    kinvera.def(
        writer.name,
        [&writer](py::object self, py::object tgdata, py::object lines_eachfile,
                  py::object checkedfile, py::object path) {
          run_writer(writer, std::move(self), std::move(tgdata), std::move(lines_eachfile),
                     std::move(checkedfile), std::move(path));
        },
        py::arg("TGData"), py::arg("lines_eachfile"), py::arg("checkedfile"), py::arg("path"));
  }
  kinvera.def("copyright", &copyright, py::arg("ws0"));
}

}  // namespace kinvera::reports
