// What a sound back end offers: numbered channels that each play one clip at a time.
#pragma once

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `clip` on `channel` from its beginning, replacing whatever played there.
    virtual void play(int channel, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void stop(int channel) = 0;
    virtual void setVolume(int channel, float volume) = 0;
    // Turning looping off lets the clip finish its current pass.
    virtual void setLoop(int channel, bool loop) = 0;
    virtual bool isPlaying(int channel) const = 0;
    // Scales every channel; 0 silences all, 1 leaves them as they are.
    virtual void setMasterVolume(float volume) = 0;
};

}  // namespace engine
