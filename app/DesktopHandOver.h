// The window runs in its own executable, so headless runs never load the desktop's libraries.
#pragma once

namespace app {

// Replaces this process with `brixel-desktop` from this executable's folder, passing the same arguments.
// Returns only when that is impossible, after saying why on stderr: the exit code to use.
int handOverToDesktop(char** argv);

}  // namespace app
