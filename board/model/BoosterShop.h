// What buying three more uses of a booster costs and when the buy panel refuses.
#pragma once

#include <optional>
#include <string_view>

namespace board {

struct BoosterShop {
    static constexpr int kUsesPerPurchase = 3;
    static constexpr int kMostHeldToBuy = 6;  // so a count never passes 9
    static constexpr std::string_view kNoDiamonds = "There are no gold coins to buy";
    static constexpr std::string_view kOverLimit = "Over purchase limit";

    // The notice that stops a purchase, or nullopt when it goes through. Short of diamonds wins over the limit.
    static std::optional<std::string_view> refusal(int diamonds, int count, int price);
};

}  // namespace board
