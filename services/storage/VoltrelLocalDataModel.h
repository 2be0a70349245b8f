// The framework's own typed local storage under "DataKey_Quarnel1235454" + key name; logs every read and write.
#pragma once

#include <string_view>

#include "services/storage/JsonSlots.h"

namespace Voltrel::ToolUtil {

enum class LocalDataKey {
    Coin = 0,
    AttackLv = 1,
    AttackSpeedLv = 2,
    AttackAddLv = 3,
    MaxMapLv = 4,
    LocalMusicInfo = 5,
    DailyDay = 6,
    Today = 7,
};

std::string_view nameOf(LocalDataKey key);

struct FrameworkSlotTraits {
    using Key = LocalDataKey;
    static constexpr std::string_view kPrefix = "DataKey_Quarnel1235454";
    static constexpr std::string_view kLogTag = "Voltrel LocalDataModel";
    static constexpr bool kLogs = true;
    static std::string_view name(Key key) { return nameOf(key); }
};

class LocalDataModel : public storage::JsonSlots<FrameworkSlotTraits> {
public:
    static constexpr std::string_view DataKey = FrameworkSlotTraits::kPrefix;
};

}  // namespace Voltrel::ToolUtil
