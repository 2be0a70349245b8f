// How the preference store opens its file: patience with a locked one, and what a damaged one may give back.
#pragma once

#include "engine/prefs/PrefFrame.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Keys under `prefix` that only make sense together: from a damaged file they are kept when `whole` finds
// them complete among the values read back, and dropped all together otherwise.
struct PrefKeySet {
    std::string prefix;
    std::function<bool(const PrefMap& values)> whole;
};

struct PrefOpenOptions {
    std::chrono::milliseconds patience{3000};  // how long a file another process holds locked is waited for
    std::vector<PrefKeySet> keptTogether;
};

// What opening found beyond a sound file.
struct PrefOpenReport {
    bool unreadable = false;      // a file is there but could not be read: it must not be written over
    std::filesystem::path aside;  // a damaged file, moved aside; its readable values were carried over
    std::size_t kept = 0;         // values carried over from the damaged file
    std::size_t dropped = 0;      // readable values left out because their set was not whole
};

}  // namespace engine
