#pragma once

namespace lookup {

// Registers the program's fonts and opens its first window, the main window.
void startProgram();

} // namespace lookup
