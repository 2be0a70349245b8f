// SDL_mixer playback.
#include "app/desktop/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace app {
namespace {

// Plays clips on numbered mixer channels, with volumes clamped to 0..1 and scaled to the mixer's
// range. open needs both library and device, else it gives null. play takes its chunk from a cache
// that lasts until the destructor and records start, length and loop state in _playing, from which
// setLoop works out when a loop should end.
int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
    auto mixer = MixerLibrary::load();
    if (!mixer) return nullptr;
    if (mixer->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::Logger{"SdlAudioBackend"}.line("no audio device (", SDL_GetError(), "); sound stays silent");
        return nullptr;
    }
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::move(mixer)));
}

SdlAudioBackend::~SdlAudioBackend() {
    // Channels stop before the chunks they read are freed, and the device closes last.
    _mix->haltChannel(-1);
    for (auto& [file, loaded] : _chunks)
        if (loaded) _mix->freeChunk(loaded);
    _mix->closeAudio();
}

Mix_Chunk* SdlAudioBackend::chunk(const engine::AudioClip& clip) {
    const std::string file = clip.file.string();
    if (auto found = _chunks.find(file); found != _chunks.end()) return found->second;
    // The final 1 has the mixer close the file stream itself.
    Mix_Chunk* loaded = _mix->loadWavRw(SDL_RWFromFile(file.c_str(), "rb"), 1);
    if (!loaded) _log.line("cannot load clip ", file, ": ", SDL_GetError());
    // A failed load is stored as null too, so a bad clip is logged once and not read again.
    _chunks.emplace(file, loaded);
    return loaded;
}

void SdlAudioBackend::play(int channel, const engine::AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* sound = chunk(clip);
    if (!sound) return;
    // An argument of -1 only asks for the count. With 8 channels, playing on channel 8 raises it
    // to 9.
    if (channel >= _mix->allocateChannels(-1)) _mix->allocateChannels(channel + 1);
    _mix->volume(channel, mixerVolume(volume));
    if (_mix->playChannelTimed(channel, sound, loop ? -1 : 0, -1) < 0) {
        _log.line("cannot play ", clip.name, ": ", SDL_GetError());
        return;
    }
    _playing[channel] = {SDL_GetTicks64(), clip.length, loop};
}

void SdlAudioBackend::stop(int channel) {
    if (channel < _mix->allocateChannels(-1)) _mix->haltChannel(channel);
    _playing.erase(channel);
}

void SdlAudioBackend::setVolume(int channel, float volume) {
    if (channel < _mix->allocateChannels(-1)) _mix->volume(channel, mixerVolume(volume));
}

void SdlAudioBackend::setLoop(int channel, bool loop) {
    auto found = _playing.find(channel);
    // Entries outlive clips that end by themselves, so the mixer is asked as well.
    if (found == _playing.end() || found->second.loop == loop || !isPlaying(channel)) return;
    // The mixer cannot change a playing chunk's loop count; ending a loop expires the channel where the
    // current pass ends. Starting a loop mid-pass takes effect at the next play.
    if (!loop && found->second.length > 0) {
        // With a clip of 2.5 s and 6 s elapsed, the current pass is 1 s in and 1.5 s remain, so
        // the channel expires in 1500 ms. The minimum of 1 matters because the mixer takes 0 as no
        // limit.
        const double elapsed = static_cast<double>(SDL_GetTicks64() - found->second.startedMs) / 1000;
        const double left = found->second.length - std::fmod(elapsed, found->second.length);
        _mix->expireChannel(channel, std::max(1, static_cast<int>(std::lround(left * 1000))));
        found->second.loop = false;
    }
}

bool SdlAudioBackend::isPlaying(int channel) const {
    return channel < _mix->allocateChannels(-1) && _mix->playing(channel) != 0;
}

void SdlAudioBackend::setMasterVolume(float volume) { _mix->masterVolume(mixerVolume(volume)); }

}  // namespace app
