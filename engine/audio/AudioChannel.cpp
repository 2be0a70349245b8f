// Playback state of one channel, forwarded to the current back end.
#include "engine/audio/AudioChannel.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Engine.h"

namespace engine {

// Keeps clip, volume, mute and loop settings locally and forwards them once a channel number
// exists. The first successful play() opens that number, and it is reused until onDestroy returns
// it to the audio system. Settings made earlier are therefore not lost: play() passes them all
// along.
AudioSystem& AudioChannel::system() const { return engine().singleton<AudioSystem>(); }

void AudioChannel::setVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_channel) system().backend().setVolume(*_channel, effectiveVolume());
}

// Muting sends volume 0 but leaves _volume alone, so unmuting a channel set to 0.4 restores 0.4.
void AudioChannel::setMuted(bool muted) {
    _muted = muted;
    if (_channel) system().backend().setVolume(*_channel, effectiveVolume());
}

void AudioChannel::setLoop(bool loop) {
    _loop = loop;
    if (_channel) system().backend().setLoop(*_channel, loop);
}

void AudioChannel::play() {
    if (!_clip) return;
    if (!isActiveAndEnabled()) {
        _log.line("not playing ", _clip->name, ": the channel is disabled or its object inactive");
        return;
    }
    if (!_channel) _channel = system().openChannel();
    system().backend().play(*_channel, *_clip, effectiveVolume(), _loop);
}

void AudioChannel::stop() {
    if (_channel) system().backend().stop(*_channel);
}

bool AudioChannel::isPlaying() const { return _channel && system().backend().isPlaying(*_channel); }

void AudioChannel::onDestroy() {
    // The number may be handed to another component after this, so it must be forgotten here.
    if (_channel) system().closeChannel(*_channel);
    _channel.reset();
}

}  // namespace engine
