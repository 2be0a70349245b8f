// The installed place first: an installed binary must not reach back into the tree it was built in.
#include "engine/core/ShippedData.h"

#include <filesystem>
#include <system_error>

namespace engine {

std::string shippedDataPath(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    const fs::path installed =
        (self.parent_path().parent_path() / "share" / "brixel" / name).lexically_normal();
    if (!error && fs::exists(installed, error)) return installed.string();
    const fs::path built = fs::path(BRIXEL_BUILD_DATA_DIR) / name;
    if (fs::exists(built, error)) return built.string();
    return installed.string();
}

}  // namespace engine
