// exec of the desktop executable beside /proc/self/exe.
#include "app/DesktopHandOver.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace app {

// Finds the running executable through its /proc link and replaces the process with the desktop
// program beside it. Each failure prints a reason and gives exit code 2.
int handOverToDesktop(char** argv) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        std::fprintf(stderr, "brixel: cannot find my own folder (%s); use --headless\n", error.message().c_str());
        return 2;
    }
    const std::filesystem::path desktop = self.parent_path() / "brixel-desktop";
    if (!std::filesystem::exists(desktop, error)) {
        std::fprintf(stderr, "brixel: built without the desktop front end; use --headless\n");
        return 2;
    }
    // On success execv does not return, so the lines below run only on failure, while errno still
    // holds its reason.
    execv(desktop.c_str(), argv);
    std::fprintf(stderr, "brixel: cannot start %s: %s\n", desktop.c_str(), std::strerror(errno));
    return 2;
}

}  // namespace app
