// An http or https URL taken apart for one request: where to connect and what the request line asks for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WebUrl {
    bool tls = false;          // https
    std::string host;          // a name or an address, without the brackets of an IPv6 literal
    uint16_t port = 0;         // 80 or 443 unless given
    std::string authority;     // as written, for the Host header
    std::string target;        // path and query, "/" at least; the fragment dropped
};

// Nothing for other schemes, user names in the authority, a bad port, or spaces and control characters, which
// could otherwise change the request line.
std::optional<WebUrl> parseWebUrl(std::string_view url);

}  // namespace engine
