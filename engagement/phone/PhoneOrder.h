// The phone prize as the reward module holds it, and its order: the prize item, its video target, the request.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "reward/store/QivItem.h"

namespace engine {
class Engine;
}

namespace Voltrel::Engagement {

struct PhoneOrder {
    static constexpr const char* kTag = "phone";

    // The prize item the pieces are counted against: the first "iPhone12" item, or nullopt without one.
    static std::optional<QivNS::QivItem> PrizeItem();
    // Videos needed for the delivery: the prize item's last "show_ad_number" condition, 0 without one.
    static int VideoTarget();
    // Sends the order for the prize with the player's details. It follows what the server decides (Follow):
    // accepted, the "iPhone12Rv" offer is credited and the delivery starts, however the answer came; refused,
    // `failed` runs with the reason and nothing changes. False when nothing was sent.
    static bool Submit(const std::string& email, const std::string& account,
                       std::function<void(const std::string&)> failed);
    // An order is on its way or registered and not yet delivered: no second one can be made.
    static bool Ordered();
    // From now on, for the running engine: an accepted order starts its delivery (once), a refunded one stops it
    // and its pieces are back.
    static void Follow(engine::Engine& game);
};

}  // namespace Voltrel::Engagement
