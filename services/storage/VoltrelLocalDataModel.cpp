// Names of the framework's storage keys, exactly as they appear in the slot names.
#include "services/storage/VoltrelLocalDataModel.h"

namespace Voltrel::ToolUtil {

std::string_view nameOf(LocalDataKey key) {
    switch (key) {
        case LocalDataKey::Coin: return "Coin";
        case LocalDataKey::AttackLv: return "AttackLv";
        case LocalDataKey::AttackSpeedLv: return "AttackSpeedLv";
        case LocalDataKey::AttackAddLv: return "AttackAddLv";
        case LocalDataKey::MaxMapLv: return "MaxMapLv";
        case LocalDataKey::LocalMusicInfo: return "LocalMusicInfo";
        case LocalDataKey::DailyDay: return "DailyDay";
        case LocalDataKey::Today: return "Today";
    }
    return "Unknown";
}

}  // namespace Voltrel::ToolUtil
