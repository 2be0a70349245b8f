// The price request: a GET with a 5 s time-out whose answer is read by BtcPriceAnswer.
#include "services/price/BtcPriceRequest.h"

#include "engine/runtime/Engine.h"
#include "engine/web/WebClient.h"

namespace price {

// Sends one GET and turns its outcome into a BtcPriceAnswer for the callback. A response that is
// not ok skips Parse and arrives with reached false, while an unusable body is a Failure with
// reached still true, which tells the two apart.
bool RequestBtcPrice(engine::Engine& engine, const std::string& host, std::function<void(const BtcPriceAnswer&)> done) {
    if (host.empty()) return false;
    engine::WebRequest request;
    request.url = host + kBtcMarketsPath;
    request.timeoutSeconds = kBtcPriceTimeoutSeconds;
    engine.web().send(std::move(request), [done = std::move(done)](const engine::WebResponse& response) {
        if (!response.ok) {
            // kind already defaults to Failure, so it is not set here.
            BtcPriceAnswer failed;
            failed.reached = false;
            failed.error = response.error.empty() ? "HTTP status " + std::to_string(response.status) : response.error;
            done(failed);
            return;
        }
        done(BtcPriceAnswer::Parse(response.body));
    });
    return true;
}

}  // namespace price
