// Reads or makes a kept identifier.
#include "platform/device/KeptToken.h"

#include <cctype>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace platform {

namespace {

// Keeps a random identifier in a file so that later runs get the same one. keptToken returns the
// stored line if it passes this check of 32 hex digits, and otherwise makes a token with newToken
// and overwrites the file. Failing to write is logged but does not stop the caller from getting a
// token.
bool looksLikeToken(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string newToken() {
    std::random_device device;
    std::ostringstream text;
    text << std::hex;
    // Eight rounds of four digits make 32. Writing digit by digit keeps leading zeros: 0x00a3
    // gives "00a3", where printing the whole number would give "a3" and a token too short for
    // looksLikeToken.
    for (int i = 0; i < 8; ++i) {
        const unsigned nibbles = device() & 0xffffu;
        text << ((nibbles >> 12) & 0xf) << ((nibbles >> 8) & 0xf) << ((nibbles >> 4) & 0xf) << (nibbles & 0xf);
    }
    return text.str();
}

}  // namespace

std::string keptToken(const std::filesystem::path& file) {
    static const engine::Logger log{"KeptToken"};
    if (file.empty()) return newToken();
    std::string text;
    if (std::ifstream in(file, std::ios::binary); in) std::getline(in, text);
    if (looksLikeToken(text)) return text;
    // A missing or empty file leaves the text empty and is the normal first run, so it is not
    // logged.
    if (!text.empty()) log.line("unreadable token in ", file.string(), ", making a new one");
    text = newToken();
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    if (!out) log.line("cannot keep the token in ", file.string(), "; it lasts for this run only");
    return text;
}

}  // namespace platform
