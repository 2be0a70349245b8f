// Only what a request needs: scheme, authority, port and target; no percent-decoding (the target goes as is).
#include "engine/web/WebUrl.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {

namespace {

// Cuts an absolute http or https URL into the parts a request needs, or gives nothing as soon as a
// rule is broken. The scheme, compared in lower case, sets the default port; the rest is split at
// the first '/', '?' or '#' into authority and target. Both halves pass the printable check before
// the host and port are cut out of the authority.
bool printable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u != 0x7f;
    });
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

std::optional<WebUrl> parseWebUrl(std::string_view url) {
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    const std::string scheme = lower(url.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https") return std::nullopt;
    WebUrl parsed;
    parsed.tls = scheme == "https";
    parsed.port = parsed.tls ? 443 : 80;

    const std::string_view rest = url.substr(schemeEnd + 3);
    const size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    const std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view target = rest.substr(authorityEnd);
    target = target.substr(0, target.find('#'));
    if (authority.empty() || !printable(authority) || !printable(target) ||
        authority.find('@') != std::string_view::npos)
        return std::nullopt;

    std::string_view host = authority;
    std::string_view port;
    // An IPv6 literal has colons of its own, so a port counts only after the bracket: "[::1]:8080"
    // gives "::1" and "8080".
    if (authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') return std::nullopt;
        if (!after.empty()) port = after.substr(1);
    } else if (const size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) return std::nullopt;
    if (!port.empty()) {
        unsigned value = 0;
        const auto [end, failure] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The end check refuses a number with a tail, such as "80x".
        if (failure != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535)
            return std::nullopt;
        parsed.port = static_cast<uint16_t>(value);
    }
    parsed.host = std::string(host);
    parsed.authority = std::string(authority);
    // "?q=1" becomes "/?q=1".
    parsed.target = target.empty() || target.front() == '?' ? "/" + std::string(target) : std::string(target);
    return parsed;
}

}  // namespace engine
