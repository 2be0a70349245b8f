// One HTTP request as the web client takes it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

struct WebRequest {
    std::string method = "GET";
    std::string url;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    double timeoutSeconds = 5.0;
};

}  // namespace engine
