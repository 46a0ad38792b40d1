/*
 * Attaches the test file readers, the smoothing function and four plot series to the main window
 * class, under the method and argument names that Python callers use.
 */
#include "data/bindings.hpp"

#include "data/import.hpp"
#include "data/series.hpp"
#include "data/smoothing.hpp"

namespace kinvera::data {

void bind(interop::ClassBuilder& kinvera) {
  kinvera.def("ImportTGData", &import_tgdata, py::arg("ReadingFileName"));
  // The two numbered readers fix the format, standard for 1 and fixed for 2, whereas ImportTGData
  // goes by the window's flag at the time of the call.
  kinvera.def("ImportTGData1", &import_tgdata1, py::arg("ReadingFileName"));
  kinvera.def("ImportTGData2", &import_tgdata2, py::arg("ReadingFileName"));
  kinvera.def("slfsmooth", &slfsmooth, py::arg("x"), py::arg("y"), py::arg("option") = py::none(),
              py::arg("para") = py::none());
  kinvera.def("slfplot_Mass", &slfplot_mass, py::arg("TGData") = py::none(),
              py::arg("n_eachfile") = py::none(), py::arg("option") = py::none());
  kinvera.def("slfplot_MassConv", &slfplot_mass_conv, py::arg("TGData") = py::none(),
              py::arg("n_eachfile") = py::none(), py::arg("option") = py::none());
  kinvera.def("slfplot_DMassConv", &slfplot_dmass_conv, py::arg("TGData") = py::none(),
              py::arg("n_eachfile") = py::none(), py::arg("option") = py::none());
  // This series takes no option argument, unlike the three above.
  kinvera.def("slfplot_MassConvtoTemp", &slfplot_mass_conv_to_temp, py::arg("TGData") = py::none(),
              py::arg("n_eachfile") = py::none());
}

}  // namespace kinvera::data
