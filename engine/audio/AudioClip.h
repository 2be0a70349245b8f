// A sound clip as the resources folder describes it: where its file is and how long it plays.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

struct AudioClip {
    std::string name;             // resource path without extension, e.g. "Audio/pop_1"
    std::filesystem::path file;   // the WAV file itself
    double length = 0;            // seconds

    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

}  // namespace engine
