// The picture buttons of the "Isoconversional Lines" panel: the error bars of E or log10 A over
// the conversion levels ("Activation Energy", "Pre-exponential"), and the measured beside the
// simulated first-order mass curves ("Conversion Fit"), each in a new picture window.
#pragma once

#include "interop/classes.hpp"

namespace kinvera::commands {

// Adds on_btn11_12_click and on_btn13_click.
void bind_pictures(interop::ClassBuilder& kinvera);

}  // namespace kinvera::commands
