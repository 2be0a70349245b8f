// SDL_mixer looked up through SDL's loader.
#include "app/desktop/MixerLibrary.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace app {
namespace {

// Builds a table of SDL_mixer functions, all or nothing: load opens the library, find fills one
// pointer per name, and the first failure yields null, so callers can use any pointer of a
// returned object without checking it.
template <class Function>
bool find(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(handle, name));
    if (!function) engine::Logger{"MixerLibrary"}.line("SDL_mixer has no ", name, "; sound stays silent");
    return function != nullptr;
}

}  // namespace

std::unique_ptr<MixerLibrary> MixerLibrary::load() {
    void* handle = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    if (!handle) {
        engine::Logger{"MixerLibrary"}.line("cannot load SDL_mixer (", SDL_GetError(), "); sound stays silent");
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<MixerLibrary> mixer(new MixerLibrary());
    // The chain stops at the first missing name, so at most one is logged.
    const bool complete = find(handle, "Mix_OpenAudio", mixer->openAudio) &&
                          find(handle, "Mix_CloseAudio", mixer->closeAudio) &&
                          find(handle, "Mix_AllocateChannels", mixer->allocateChannels) &&
                          find(handle, "Mix_LoadWAV_RW", mixer->loadWavRw) &&
                          find(handle, "Mix_FreeChunk", mixer->freeChunk) &&
                          find(handle, "Mix_PlayChannelTimed", mixer->playChannelTimed) &&
                          find(handle, "Mix_HaltChannel", mixer->haltChannel) &&
                          find(handle, "Mix_ExpireChannel", mixer->expireChannel) &&
                          find(handle, "Mix_Playing", mixer->playing) && find(handle, "Mix_Volume", mixer->volume) &&
                          find(handle, "Mix_MasterVolume", mixer->masterVolume);
    // The move is needed because the conditional would otherwise copy the unique_ptr. An
    // incomplete table is destroyed here.
    return complete ? std::move(mixer) : nullptr;
}

}  // namespace app
