// App and device details sent with the configuration request.
#pragma once

#include <string>

namespace QivNS {

struct InitInfo {
    std::string gameId;
    std::string system;
    std::string idfa;
    std::string appVersion;
    std::string deviceId;
    std::string channel;
    std::string packageName;
};

}  // namespace QivNS
