// Structured log lines of the reward server: one JSON object per line on standard error.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace rewardserver {

class JsonLog {
  public:
    static constexpr size_t maxTextBytes = 512;  // each text value of a line; the rest is counted, not written

    // Adds "time" (UTC, milliseconds) and "event", then writes the line whole, from any thread.
    static void Write(const std::string& event, nlohmann::json fields = nlohmann::json::object());
    static void SetQuiet(bool quiet);  // tests that drive the server in-process
    // "a***" for a value shown to operators but never logged in the clear.
    static std::string Masked(const std::string& text);
};

}  // namespace rewardserver
