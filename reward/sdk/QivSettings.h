// Where the reward server is and the key its bodies are encrypted with; filled by the app from its settings.
#pragma once

#include <string>

namespace QivNS {

struct QivSettings {
    std::string serverHost;  // scheme and authority, e.g. "https://reward.example.com"
    std::string key;         // 16 characters shared with the server; never logged
    double postTimeoutSeconds = 15;  // configuration, redeem and settle requests
};

}  // namespace QivNS
