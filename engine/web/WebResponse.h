// The outcome of one web request.
#pragma once

#include <string>

namespace engine {

struct WebResponse {
    bool ok = false;  // the transfer finished with a 2xx status
    long status = 0;  // 0 when no HTTP answer arrived
    std::string body;
    std::string error;
};

}  // namespace engine
