// A back end that plays nothing but keeps each clip "playing" for its length of game time.
#pragma once

#include <map>

#include "engine/audio/AudioBackend.h"
#include "engine/core/GameTime.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    // Clips run on the unscaled game time, as real sound does not slow down with the time scale.
    explicit SilentAudioBackend(const GameTime& time) : _time(time) {}

    void play(int channel, const AudioClip& clip, float volume, bool loop) override;
    void stop(int channel) override;
    void setVolume(int channel, float volume) override;
    void setLoop(int channel, bool loop) override;
    bool isPlaying(int channel) const override;
    void setMasterVolume(float volume) override { _masterVolume = volume; }

    float volume(int channel) const;
    float masterVolume() const { return _masterVolume; }

private:
    struct Playback {
        double started = 0;
        double length = 0;
        float volume = 1;
        bool loop = false;
    };

    const GameTime& _time;
    std::map<int, Playback> _playing;
    float _masterVolume = 1;
};

}  // namespace engine
