// A component that plays one clip at a time on its own channel of the engine's audio system.
#pragma once

#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSystem;

class AudioChannel : public Component {
public:
    AudioChannel() { withoutFrameHooks(); }
    const std::optional<AudioClip>& clip() const { return _clip; }
    // Takes effect at the next play().
    void setClip(std::optional<AudioClip> clip) { _clip = std::move(clip); }

    float volume() const { return _volume; }
    void setVolume(float volume);  // clamped to [0, 1]
    bool muted() const { return _muted; }
    void setMuted(bool muted);
    bool loop() const { return _loop; }
    void setLoop(bool loop);

    // Restarts the clip; does nothing without a clip or while the component is disabled or inactive.
    void play();
    void stop();
    bool isPlaying() const;

protected:
    void onDisable() override { stop(); }
    void onDestroy() override;

private:
    AudioSystem& system() const;
    float effectiveVolume() const { return _muted ? 0.0f : _volume; }

    std::optional<AudioClip> _clip;
    float _volume = 1;
    bool _muted = false;
    bool _loop = false;
    std::optional<int> _channel;  // opened at the first play
    Logger _log{"AudioChannel"};
};

}  // namespace engine
