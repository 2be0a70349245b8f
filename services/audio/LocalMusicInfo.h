// The player's sound settings as they are saved under "Kvo-MusicInfo".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ToolUtil {

struct LocalMusicInfo {
    float BGValue = 1.0f;
    float EffectValue = 1.0f;
    bool IsBgMusic = true;
    bool IsEffectMusic = true;
    bool IsShake = true;

    friend bool operator==(const LocalMusicInfo&, const LocalMusicInfo&) = default;
};

std::string toJson(const LocalMusicInfo& info);
// nullopt for text that is not such an object; a field left out keeps its default.
std::optional<LocalMusicInfo> musicInfoFromJson(std::string_view text);

}  // namespace ToolUtil
