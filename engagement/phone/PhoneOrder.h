// The phone prize as the reward module holds it, and its order: the prize item, its video target, the request.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "reward/store/QivItem.h"

namespace Voltrel::Engagement {

struct PhoneOrder {
    // The prize item the pieces are counted against: the first "iPhone12" item, or nullopt without one.
    static std::optional<QivNS::QivItem> PrizeItem();
    // Videos needed for the delivery: the prize item's last "show_ad_number" condition, 0 without one.
    static int VideoTarget();
    // Sends the redeem request for the prize with the player's details. Once the server has registered it, the
    // "iPhone12Rv" offer is collected and `sent` runs; otherwise `failed` runs with the reason and nothing changes.
    static void Submit(const std::string& email, const std::string& account, std::function<void()> sent,
                       std::function<void(const std::string&)> failed);
};

}  // namespace Voltrel::Engagement
