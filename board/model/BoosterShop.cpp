// Buy-panel refusals.
#include "board/model/BoosterShop.h"

namespace board {

// Diamonds equal to the price are enough, and a count of 6 still passes while 7 is refused.
std::optional<std::string_view> BoosterShop::refusal(int diamonds, int count, int price) {
    if (diamonds < price) return kNoDiamonds;
    if (count > kMostHeldToBuy) return kOverLimit;
    return std::nullopt;
}

}  // namespace board
