// Reads a configuration document straight into its records in one pass over the text, with no JSON tree.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "reward/config/QivConfig.h"

namespace QivNS {

struct QivConfigReading {
    bool wellFormed = false;        // a complete JSON document whose root is an object
    std::optional<QivConfig> config;  // set when the document is a usable configuration
    std::string rejection;          // otherwise, for a well-formed document: the first fault found
};

// The rules are strict: a missing member, a wrong JSON type or an unreadable number rejects the document
// whole. Unknown members are skipped. With "isSuccess" false nothing else is checked.
QivConfigReading ReadQivConfig(std::string_view text);

}  // namespace QivNS
