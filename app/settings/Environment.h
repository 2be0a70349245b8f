// Reading environment variables through a function, so tests can hand in their own.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace app {

using Environment = std::function<std::optional<std::string>(const std::string& name)>;

// The environment of this process.
Environment processEnvironment();

}  // namespace app
