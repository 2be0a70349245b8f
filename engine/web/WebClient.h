// HTTP(S) requests advanced once a frame on the main thread; answers arrive as callbacks from poll().
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebResponse.h"

namespace engine {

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
    // Main thread, once a frame: advances transfers without waiting, runs callbacks of finished ones.
    void poll();
    bool idle() const;

    struct Transfer;  // defined in the source; named here for its transfer callbacks

private:
    struct Multi;

    std::unique_ptr<Multi> _multi;
    Logger _log{"WebClient"};
};

}  // namespace engine
