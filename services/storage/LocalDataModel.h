// The game's typed local storage: saved grids and other JSON values under "DataKey_plusOne" + key name.
#pragma once

#include <string_view>

#include "services/storage/JsonSlots.h"

namespace ToolUtil {

// Binds the generic JSON slots to the game's keys: LocalDataModel inherits typed reads and writes,
// and GameSlotTraits supplies the prefix and key names. Slots are found by name, not by number, so
// Coin lives under "DataKey_plusOneCoin".
enum class LocalDataKey {
    Coin = 0,
    Level = 1,
    Exp = 2,
    BestScore = 3,
    Score = 4,
    HammerCount = 5,
    AddOneCount = 6,
    RefreshCount = 7,
    CanCallFreeDA = 8,
    CanCallFreeGD = 9,
    LocalMusicInfo = 10,
    DailyDay = 11,
    Today = 12,
    Map = 13,
    Scences1Map = 14,
};

std::string_view nameOf(LocalDataKey key);

struct GameSlotTraits {
    using Key = LocalDataKey;
    static constexpr std::string_view kPrefix = "DataKey_plusOne";
    static constexpr std::string_view kLogTag = "LocalDataModel";
    // Silences only the line per read or write; stored text that fails to parse is still logged.
    static constexpr bool kLogs = false;
    static std::string_view name(Key key) { return nameOf(key); }
};

class LocalDataModel : public storage::JsonSlots<GameSlotTraits> {
public:
    static constexpr std::string_view DataKey = GameSlotTraits::kPrefix;
};

}  // namespace ToolUtil
