// An identifier made once and kept in a file of the save folder (device id, messaging token).
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The file's text when it holds a token; else a new random 32-hex-digit token, written to the file.
// An empty path, or a file that cannot be written (logged), gives a token for this run only.
std::string keptToken(const std::filesystem::path& file);

}  // namespace platform
