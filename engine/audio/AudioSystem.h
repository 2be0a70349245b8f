// The engine's sound: hands out channels and holds the current back end (silent until a front end installs one).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioSystem {
public:
    // Reached through `engine.singleton<AudioSystem>()`; the silent back end follows the current engine's time.
    AudioSystem();

    AudioBackend& backend() { return *_backend; }
    // Stops everything on the old back end; channels already handed out stay valid.
    void setBackend(std::unique_ptr<AudioBackend> backend);

    int openChannel();
    void closeChannel(int channel);

    float masterVolume() const { return _masterVolume; }
    void setMasterVolume(float volume);

private:
    std::unique_ptr<AudioBackend> _backend;
    std::vector<bool> _open;
    float _masterVolume = 1;
};

}  // namespace engine
