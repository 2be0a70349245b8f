// The order std::string has, for maps keyed by reward names (currencies, events): names that differ in their first
// byte, as most do, are ordered without a library call, and every offer looks up its currency and its event.
#pragma once

#include <string_view>

namespace QivNS {

struct NameOrder {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept {
        if (!a.empty() && !b.empty() && a.front() != b.front())
            return static_cast<unsigned char>(a.front()) < static_cast<unsigned char>(b.front());
        return a < b;
    }
};

}  // namespace QivNS
