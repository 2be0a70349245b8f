// The payload of one dispatch: a free label and positional untyped values.
#pragma once

#include <any>
#include <optional>
#include <string>
#include <vector>

namespace Voltrel {

class MessageEntity {
public:
    // `Value` stays empty (no payload) when `obj` has no elements.
    MessageEntity(std::optional<std::string> key, std::vector<std::any> obj);

    std::optional<std::string> Key;
    std::optional<std::vector<std::any>> Value;
};

}  // namespace Voltrel
