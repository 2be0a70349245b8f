// HTTP(S) requests advanced once a frame on the main thread without waiting; answers arrive as callbacks from
// poll().
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebResponse.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace engine {

class WebExchange;

class WebClient {
public:
    // Larger answers fail with an error and no body; the transfer is aborted as soon as the size is known.
    static constexpr size_t maxAnswerBytes = 1024 * 1024;

    WebClient();
    ~WebClient();  // drops transfers in flight without calling their callbacks
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Main thread; never blocks. A request that cannot be started is answered by the next poll().
    void send(WebRequest request, std::function<void(const WebResponse&)> onDone);
    // Main thread, once a frame: advances transfers without waiting, runs callbacks of finished ones and fails
    // those past their time-out.
    void poll();
    bool idle() const;

private:
    struct Transfer {
        std::string method, url;  // for the failure's log line
        double timeoutSeconds;
        std::chrono::steady_clock::time_point deadline;
        std::function<void(const WebResponse&)> onDone;
        std::unique_ptr<WebExchange> exchange;  // none when the request could not start
        std::optional<WebResponse> refused;     // why it could not
    };

    SSL_CTX* tlsContext();  // made with the first https request, with the system's certificates

    SSL_CTX* _tls = nullptr;
    std::vector<Transfer> _transfers;
    Logger _log{"WebClient"};
};

}  // namespace engine
