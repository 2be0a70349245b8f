// Sound through SDL_mixer: one mixer channel per audio channel, WAV chunks loaded once per file.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/desktop/MixerLibrary.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace app {

class SdlAudioBackend : public engine::AudioBackend {
public:
    // Opens the audio device; null (with a log line) when there is none.
    static std::unique_ptr<SdlAudioBackend> open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void play(int channel, const engine::AudioClip& clip, float volume, bool loop) override;
    void stop(int channel) override;
    void setVolume(int channel, float volume) override;
    void setLoop(int channel, bool loop) override;
    bool isPlaying(int channel) const override;
    void setMasterVolume(float volume) override;

private:
    explicit SdlAudioBackend(std::unique_ptr<MixerLibrary> mixer) : _mix(std::move(mixer)) {}
    Mix_Chunk* chunk(const engine::AudioClip& clip);

    struct Playback {
        Uint64 startedMs = 0;
        double length = 0;
        bool loop = false;
    };
    std::unique_ptr<MixerLibrary> _mix;
    std::map<std::string, Mix_Chunk*> _chunks;  // null: could not be loaded, logged once
    std::map<int, Playback> _playing;
    engine::Logger _log{"SdlAudioBackend"};
};

}  // namespace app
