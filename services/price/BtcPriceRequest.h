// Asks the price service for the bitcoin price through the engine's web client; the host is a setting.
#pragma once

#include <functional>
#include <string>

#include "services/price/BtcPriceAnswer.h"

namespace engine {
class Engine;
}

namespace price {

// The run's price service, "scheme://authority"; empty means the game sends no price request.
struct BtcPriceSettings {
    std::string host;
};

constexpr const char* kBtcMarketsPath = "/v2/assets/bitcoin/markets";
constexpr double kBtcPriceTimeoutSeconds = 5;

// Starts one GET; `done` gets the read answer on the main thread (an HTTP or network error is a Failure).
// Returns false, and never calls `done`, when no host is set.
bool RequestBtcPrice(engine::Engine& engine, std::function<void(const BtcPriceAnswer&)> done);

}  // namespace price
