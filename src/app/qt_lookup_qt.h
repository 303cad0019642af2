#pragma once

namespace tintora {

// Confines where Qt looks for plugins and libraries to the program's own installation: the host writes
// into the program folder, so nothing there (a qt.conf, a plugin folder) may change what code runs.
// Call before the QApplication is constructed. The program's own qt.conf is a resource, which Qt
// reads in place of any file beside the executable.
void restrictQtLookup();

}  // namespace tintora
