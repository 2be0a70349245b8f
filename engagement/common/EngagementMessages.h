// Message names the engagement features add to the cash-out layer's, each equal to its constant's name.
#pragma once

#include <string_view>

namespace Voltrel::Engagement {

struct EngagementMessages {
    // The treasure-chest panel closed; its feature button comes back a while later.
    static constexpr std::string_view ReasureChestSetStartTime = "ReasureChestSetStartTime";
};

}  // namespace Voltrel::Engagement
