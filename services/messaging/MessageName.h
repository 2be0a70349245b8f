// A message's name as the table of names spells it: the message centre takes nothing else, so a misspelt name
// fails to compile instead of dropping a flow.
#pragma once

#include <string_view>

namespace Voltrel {

class MessageName {
public:
    // The game's names come from `CashOutInfo`; only the message centre's own tests make names of their own.
    constexpr explicit MessageName(std::string_view text) : _text(text) {}

    constexpr std::string_view text() const { return _text; }
    constexpr operator std::string_view() const { return _text; }
    friend constexpr bool operator==(MessageName, MessageName) = default;

private:
    std::string_view _text;
};

}  // namespace Voltrel
