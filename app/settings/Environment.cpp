// The process environment as an Environment.
#include "app/settings/Environment.h"

#include <cstdlib>

namespace app {

Environment processEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

}  // namespace app
