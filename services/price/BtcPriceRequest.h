// Asks the price service for the bitcoin price through the engine's web client.
#pragma once

#include <functional>
#include <string>

#include "services/price/BtcPriceAnswer.h"

namespace engine {
class Engine;
}

namespace price {

constexpr const char* kBtcMarketsPath = "/v2/assets/bitcoin/markets";
constexpr double kBtcPriceTimeoutSeconds = 5;

// Starts one GET to `host` ("scheme://authority"); `done` gets the read answer on the main thread (an HTTP or
// network error is a Failure). Returns false, and never calls `done`, when `host` is empty.
bool RequestBtcPrice(engine::Engine& engine, const std::string& host, std::function<void(const BtcPriceAnswer&)> done);

}  // namespace price
