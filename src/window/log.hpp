// The host's log, as the main window writes into it: one line per success or failure.
#pragma once

#include <string>

#include "window/main_window.hpp"

namespace kinvera::window {

void log_ok(const MainWindow& window, const std::string& text);
// A failure line; where the host has no error lines, the text goes to the interpreter's stderr.
void log_error(const MainWindow& window, const std::string& text);

}  // namespace kinvera::window
