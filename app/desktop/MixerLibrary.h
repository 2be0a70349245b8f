// SDL_mixer's functions, loaded at run time so the window's first frame does not wait for its libraries.
#pragma once

#include <SDL_mixer.h>

#include <memory>

namespace app {

class MixerLibrary {
public:
    // Null (with a log line) when the library or one of its functions is missing.
    // The library stays loaded for the rest of the process: its dependencies keep what they allocate at load
    // time in their own globals, which unloading would turn into leaks.
    static std::unique_ptr<MixerLibrary> load();
    MixerLibrary(const MixerLibrary&) = delete;
    MixerLibrary& operator=(const MixerLibrary&) = delete;

    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWavRw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_ExpireChannel) expireChannel = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_MasterVolume) masterVolume = nullptr;

private:
    MixerLibrary() = default;
};

}  // namespace app
