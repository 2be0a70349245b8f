// HTTP(S) requests run on worker threads; their answers arrive as callbacks from poll() on the main thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebResponse.h"

namespace engine {

class WebClient {
public:
    // Larger answers fail with an error and no body; the transfer is aborted as soon as the size is known.
    static constexpr size_t maxAnswerBytes = 1024 * 1024;

    WebClient();
    ~WebClient();  // drops transfers in flight without calling their callbacks, never waiting for them
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Main thread; never blocks. A request that cannot be started is answered by the next poll().
    void send(WebRequest request, std::function<void(const WebResponse&)> onDone);
    // Main thread, once a frame: runs the callbacks of finished transfers, and fails those past their time-out.
    void poll();
    bool idle() const;

    struct Exchange;  // what a worker shares with the main thread, defined in the source

private:
    struct Transfer {
        std::string method, url;  // for the failure's log line
        double timeoutSeconds;
        std::chrono::steady_clock::time_point deadline;
        std::function<void(const WebResponse&)> onDone;
        std::shared_ptr<Exchange> exchange;
    };

    std::vector<Transfer> _transfers;
    Logger _log{"WebClient"};
};

}  // namespace engine
