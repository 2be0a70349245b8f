// Silent playback timed on game time.
#include "engine/audio/SilentAudioBackend.h"

#include <cmath>

namespace engine {

// Records when each channel's clip started and derives from the clock whether it is still playing;
// no timer removes finished entries. A new play() overwrites the channel's entry and so restarts
// it.
void SilentAudioBackend::play(int channel, const AudioClip& clip, float volume, bool loop) {
    _playing[channel] = Playback{_time.unscaledTime, clip.length, volume, loop};
}

void SilentAudioBackend::stop(int channel) { _playing.erase(channel); }

void SilentAudioBackend::setVolume(int channel, float volume) {
    if (auto found = _playing.find(channel); found != _playing.end()) found->second.volume = volume;
}

void SilentAudioBackend::setLoop(int channel, bool loop) {
    auto found = _playing.find(channel);
    if (found == _playing.end() || found->second.loop == loop) return;
    Playback& playback = found->second;
    // With length 2, start 10 and time 15, two passes are complete, so the start moves to 14 and
    // the clip ends at 16. Unmoved, it would count as finished at once. The length check avoids
    // dividing by zero.
    if (!loop && playback.length > 0) {
        // Keep the pass in progress: move the start so that the clip ends where this pass ends.
        const double elapsed = _time.unscaledTime - playback.started;
        playback.started += std::floor(elapsed / playback.length) * playback.length;
    }
    playback.loop = loop;
}

bool SilentAudioBackend::isPlaying(int channel) const {
    auto found = _playing.find(channel);
    if (found == _playing.end()) return false;
    const Playback& playback = found->second;
    return playback.loop || _time.unscaledTime - playback.started < playback.length;
}

float SilentAudioBackend::volume(int channel) const {
    // A finished clip still reports its volume until stop() erases the entry.
    auto found = _playing.find(channel);
    return found == _playing.end() ? 0.0f : found->second.volume;
}

}  // namespace engine
