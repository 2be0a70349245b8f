// The run-long sound service: looping background channel, a growing pool of effect channels, the clip
// catalogue, the saved sound settings and vibration requests.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioChannel.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ToolUtil {

enum class ShakeType { Short = 0, Long = 1 };

class MusicUtil : public engine::Component {
public:
    static constexpr std::string_view MusicKey = "Kvo-MusicInfo";
    static constexpr std::string_view ResoureAuidoPath = "Audio";
    static constexpr size_t kInitialEffectChannels = 10;

    // The player's sound settings, saved as one JSON object under MusicKey.
    struct LocalMusicInfo {
        float BGValue = 1.0f;
        float EffectValue = 1.0f;
        bool IsBgMusic = true;
        bool IsEffectMusic = true;
        bool IsShake = true;

        std::string toJson() const;
        // nullopt for text that is not such an object; a field left out keeps its default.
        static std::optional<LocalMusicInfo> fromJson(std::string_view text);
        friend bool operator==(const LocalMusicInfo&, const LocalMusicInfo&) = default;
    };

    // The running engine's service; made on an object "Music" that survives scene changes when there is none.
    static MusicUtil& Instance();

    void PlayEffectMusic(std::string_view clipName, bool isCover = false);
    void PlayBGMusic(std::string_view clipName);
    void StopAllEffectMusic();
    void StopTargetEffectMusic(std::string_view clipName);
    const engine::AudioClip* GetAudioClipByName(std::string_view clipName) const;

    void SetBgMusicSwitch(bool isOpen);
    void SetEffectMusicSwitch(bool isOpen);
    void SetBgMusicValue(float value, bool isKeep);
    void SetEffectMusicValue(float value, bool isKeep);
    void SetShakeSwitch(bool isOpen);
    void StopAllMusic();
    void SetBgMute(bool mute);
    void SetEffectMute(bool mute);
    void CheckMusicInfo();

    void PlayShake(ShakeType type);
    // Who makes the device vibrate (the standard vibration for Long, a light haptic tick for Short).
    void setVibrator(std::function<void(ShakeType)> vibrator) { _vibrator = std::move(vibrator); }

    const LocalMusicInfo& MusicInfo() const { return _musicInfo; }
    engine::AudioChannel* BgSource() const { return _bgSource.get(); }
    const std::vector<engine::Ref<engine::AudioChannel>>& AllEffectSources() const { return _allEffectSources; }
    const std::map<std::string, std::vector<engine::Ref<engine::AudioChannel>>, std::less<>>& CurrEffectPlayingSources() const {
        return _currEffectPlayingSources;
    }

protected:
    void onCreate() override;
    void onUpdate(double dt) override;

private:
    void initialise();
    void loadSettings();
    void saveSettings();
    engine::AudioChannel& idleEffectChannel();
    engine::AudioChannel& addEffectChannel();

    bool _initialised = false;
    bool _effectsMayPlay = true;  // the pool was not swept since an effect started (new channels start enabled)
    std::map<std::string, engine::AudioClip, std::less<>> _allClip;
    engine::Ref<engine::AudioChannel> _bgSource;
    std::vector<engine::Ref<engine::AudioChannel>> _allEffectSources;
    std::map<std::string, std::vector<engine::Ref<engine::AudioChannel>>, std::less<>> _currEffectPlayingSources;
    LocalMusicInfo _musicInfo;
    std::function<void(ShakeType)> _vibrator;
    engine::Logger _log{"MusicUtil"};
};

}  // namespace ToolUtil
