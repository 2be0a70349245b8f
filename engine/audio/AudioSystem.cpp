// Channel bookkeeping and back-end switching.
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/runtime/Engine.h"

namespace engine {

// Channel numbers are indexes into _open, whose flags tell which are in use. They belong to this
// class and not to the back end, which is why they survive a switch of back ends.
AudioSystem::AudioSystem() : _backend(std::make_unique<SilentAudioBackend>(Engine::current().time())) {}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    for (std::size_t channel = 0; channel < _open.size(); ++channel)
        if (_open[channel]) _backend->stop(static_cast<int>(channel));
    // The new back end must not be null, as it is used at once. It receives the master volume, but
    // clips that were playing are not restarted on it.
    _backend = std::move(backend);
    _backend->setMasterVolume(_masterVolume);
}

int AudioSystem::openChannel() {
    // The lowest free number is reused first: flags {true, false, true} give 1, and three used
    // channels give 3.
    auto free = std::find(_open.begin(), _open.end(), false);
    if (free != _open.end()) {
        *free = true;
        return static_cast<int>(free - _open.begin());
    }
    _open.push_back(true);
    return static_cast<int>(_open.size() - 1);
}

void AudioSystem::closeChannel(int channel) {
    if (channel < 0 || static_cast<std::size_t>(channel) >= _open.size()) return;
    _backend->stop(channel);
    _open[static_cast<std::size_t>(channel)] = false;
}

void AudioSystem::setMasterVolume(float volume) {
    _masterVolume = std::clamp(volume, 0.0f, 1.0f);
    _backend->setMasterVolume(_masterVolume);
}

}  // namespace engine
