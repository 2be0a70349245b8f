// JSON form of the sound settings.
#include "services/audio/MusicUtil.h"

#include <nlohmann/json.hpp>

namespace ToolUtil {

// Turns the sound settings into a JSON object and back. Both directions must use the same key
// names: a key changed on one side alone would be read as missing and fall back to its default.
std::string MusicUtil::LocalMusicInfo::toJson() const {
    const LocalMusicInfo& info = *this;
    return nlohmann::json{{"BGValue", info.BGValue},
                          {"EffectValue", info.EffectValue},
                          {"IsBgMusic", info.IsBgMusic},
                          {"IsEffectMusic", info.IsEffectMusic},
                          {"IsShake", info.IsShake}}
        .dump();
}

std::optional<MusicUtil::LocalMusicInfo> MusicUtil::LocalMusicInfo::fromJson(std::string_view text) {
    // The false argument makes bad text yield a discarded value instead of throwing. Valid JSON
    // such as [1] is refused by the object check.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    LocalMusicInfo info;
    try {
        // {"BGValue":0.5} gives 0.5 here and leaves the other fields at their defaults.
        info.BGValue = json.value("BGValue", info.BGValue);
        info.EffectValue = json.value("EffectValue", info.EffectValue);
        info.IsBgMusic = json.value("IsBgMusic", info.IsBgMusic);
        info.IsEffectMusic = json.value("IsEffectMusic", info.IsEffectMusic);
        info.IsShake = json.value("IsShake", info.IsShake);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;  // a field of the wrong type
    }
    return info;
}

}  // namespace ToolUtil
