// Sound service: settings, catalogue, channel pool and the per-frame release of finished effects.
#include "services/audio/MusicUtil.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"

namespace ToolUtil {

namespace {

// Gives each engine one sound service and puts sound requests through its settings, clip catalogue
// and channels. Start-up loads the saved settings, files the clips under their bare names, then
// builds the background channel and the effect pool. An effect borrows an idle pool channel and is
// recorded under its clip name; the per-frame sweep later disables finished channels and drops
// them from those records. Changing a sound switch saves the settings and then applies them as
// mutes through CheckMusicInfo(). The slot here is the engine-wide state by which Instance() finds
// the service.
struct MusicUtilSlot {
    engine::Ref<MusicUtil> instance;
};

}  // namespace

MusicUtil& MusicUtil::Instance() {
    auto& engine = engine::Engine::current();
    auto& slot = engine.singleton<MusicUtilSlot>();
    if (!slot.instance) {
        auto& object = engine.createObject("Music");
        auto& created = object.addComponent<MusicUtil>();
        // The explicit call fills the slot before it is read below, whether or not onCreate() has
        // run by now; the _initialised flag makes the second of the two calls do nothing.
        created.initialise();
    }
    return *slot.instance;
}

void MusicUtil::onCreate() { initialise(); }

void MusicUtil::initialise() {
    if (_initialised) return;
    _initialised = true;
    engine().keepAcrossScenes(object());
    engine().singleton<MusicUtilSlot>().instance = this;

    // Has to come before the channels are made: addEffectChannel() reads the effects switch to
    // decide whether a new channel starts muted.
    loadSettings();
    for (auto& clip : engine::Resources::of(engine()).clipsIn(ResoureAuidoPath)) {
        // Keeps the part after the last slash, so "Audio/click" becomes "click". Without a slash,
        // npos + 1 wraps to 0 and the whole name stays. Clips in different folders can therefore
        // collide.
        const std::string name = clip.name.substr(clip.name.rfind('/') + 1);
        if (!_allClip.emplace(name, std::move(clip)).second) _log.line("two clips named ", name, "; keeping the first");
    }
    auto& background = object().addComponent<engine::AudioChannel>();
    background.setLoop(true);
    _bgSource = &background;
    for (size_t i = 0; i < kInitialEffectChannels; ++i) addEffectChannel();
    // Runs last because SetBgMute() returns without effect until _bgSource is set.
    CheckMusicInfo();
}

void MusicUtil::loadSettings() {
    auto& prefs = engine().prefs();
    const std::string stored = prefs.getString(MusicKey);
    // Nothing stored yet: the defaults already in _musicInfo are written out, so later starts find
    // a record.
    if (stored.empty()) {
        saveSettings();
        return;
    }
    if (const auto parsed = LocalMusicInfo::fromJson(stored)) {
        _musicInfo = *parsed;
        return;
    }
    // A damaged record must not stop the game from starting: fall back to the defaults and repair it.
    _log.line("sound settings \"", MusicKey, "\" are not valid JSON; using and saving the defaults");
    _musicInfo = {};
    saveSettings();
}

void MusicUtil::saveSettings() { engine().prefs().setString(MusicKey, _musicInfo.toJson()); }

engine::AudioChannel& MusicUtil::addEffectChannel() {
    auto& channel = object().addComponent<engine::AudioChannel>();
    channel.setLoop(false);
    channel.setMuted(!_musicInfo.IsEffectMusic);
    _allEffectSources.emplace_back(&channel);
    return channel;
}

// Searches from the newest channel back and takes the first that is disabled or not playing. The
// pool grows only when none is idle: with all ten initial channels sounding, the next effect adds
// an eleventh, which then stays in the pool.
engine::AudioChannel& MusicUtil::idleEffectChannel() {
    for (auto it = _allEffectSources.rbegin(); it != _allEffectSources.rend(); ++it) {
        engine::AudioChannel* channel = it->get();
        if (channel && !(channel->isPlaying() && channel->enabled())) return *channel;
    }
    return addEffectChannel();
}

void MusicUtil::PlayEffectMusic(std::string_view clipName, bool isCover) {
    if (!_musicInfo.IsEffectMusic) return;
    const auto clip = _allClip.find(clipName);
    if (clip == _allClip.end()) return;
    // Cover mode silences the recorded effects of other clips too, not just earlier plays of this
    // one. It comes after the lookup, so an unknown name stops nothing.
    if (isCover) StopAllEffectMusic();
    auto& channel = idleEffectChannel();
    // The sweep disables finished channels, so a reused one must be enabled again before it plays.
    channel.setEnabled(true);
    channel.setClip(clip->second);
    channel.setVolume(_musicInfo.EffectValue);
    channel.play();
    // Wakes the sweep in onUpdate(); without it this channel would not be disabled or dropped from
    // its record after finishing.
    _effectsMayPlay = true;
    auto record = _currEffectPlayingSources.find(clipName);
    if (record == _currEffectPlayingSources.end()) record = _currEffectPlayingSources.emplace(std::string(clipName), std::vector<engine::Ref<engine::AudioChannel>>{}).first;
    record->second.emplace_back(&channel);
}

void MusicUtil::PlayBGMusic(std::string_view clipName) {
    const auto clip = _allClip.find(clipName);
    if (clip == _allClip.end() || !_bgSource) return;
    _bgSource->stop();
    _bgSource->setClip(clip->second);
    // With the switch off the clip is still set and started, only at volume 0.
    _bgSource->setVolume(_musicInfo.IsBgMusic ? _musicInfo.BGValue : 0.0f);
    _bgSource->play();
}

// Leaves the records in place; the next sweep finds the channels stopped and removes them.
void MusicUtil::StopAllEffectMusic() {
    for (auto& [name, channels] : _currEffectPlayingSources)
        for (auto& channel : channels)
            if (channel) channel->stop();
}

void MusicUtil::StopTargetEffectMusic(std::string_view clipName) {
    const auto record = _currEffectPlayingSources.find(clipName);
    if (record == _currEffectPlayingSources.end()) return;
    for (auto& channel : record->second)
        if (channel) channel->stop();
    // With the record gone, the sweep reaches these channels through its second loop, over the
    // whole pool.
    _currEffectPlayingSources.erase(record);
}

const engine::AudioClip* MusicUtil::GetAudioClipByName(std::string_view clipName) const {
    const auto clip = _allClip.find(clipName);
    // Points into the catalogue's map node, which stays put when other entries are added, so no
    // clip is copied.
    return clip == _allClip.end() ? nullptr : &clip->second;
}

void MusicUtil::SetBgMusicSwitch(bool isOpen) {
    _musicInfo.IsBgMusic = isOpen;
    saveSettings();
    CheckMusicInfo();
    _log.line("BGMusic)switch:", isOpen);
}

void MusicUtil::SetEffectMusicSwitch(bool isOpen) {
    _musicInfo.IsEffectMusic = isOpen;
    saveSettings();
    CheckMusicInfo();
    _log.line("音效)switch:", _musicInfo.EffectValue);
}

void MusicUtil::SetBgMusicValue(float value, bool isKeep) {
    _musicInfo.BGValue = value;
    if (_bgSource) _bgSource->setVolume(value);
    if (isKeep) saveSettings();
}

// Channels already playing keep their volume; the new value is read when the next effect starts.
void MusicUtil::SetEffectMusicValue(float value, bool isKeep) {
    _musicInfo.EffectValue = value;
    if (isKeep) saveSettings();
}

void MusicUtil::SetShakeSwitch(bool isOpen) {
    _musicInfo.IsShake = isOpen;
    saveSettings();
}

// Mutes instead of stopping, and leaves the saved switches alone, so a later CheckMusicInfo()
// unmutes whatever is switched on.
void MusicUtil::StopAllMusic() {
    SetBgMute(true);
    SetEffectMute(true);
}

void MusicUtil::SetBgMute(bool mute) {
    if (!_bgSource) return;
    _bgSource->setMuted(mute);
    _bgSource->setVolume(1);
}

void MusicUtil::SetEffectMute(bool mute) {
    for (auto& channel : _allEffectSources)
        if (channel) channel->setMuted(mute);
}

void MusicUtil::CheckMusicInfo() {
    SetBgMute(!_musicInfo.IsBgMusic);
    SetEffectMute(!_musicInfo.IsEffectMusic);
}

void MusicUtil::PlayShake(ShakeType type) {
    if (!_musicInfo.IsShake) return;
    if (_vibrator) _vibrator(type);
}

void MusicUtil::onUpdate(double) {
    // Only an effect started since the last sweep can need one: idle frames ask no channel anything.
    if (!_effectsMayPlay) return;
    bool playing = false;
    for (auto& [name, channels] : _currEffectPlayingSources)
        for (auto it = channels.size(); it-- > 0;) {
            engine::AudioChannel* channel = channels[it].get();
            // A disabled channel was stopped when it was disabled and cannot play again until enabled.
            if (channel && channel->enabled() && channel->isPlaying()) {
                playing = true;
                continue;
            }
            if (channel) channel->setEnabled(false);
            channels.erase(channels.begin() + static_cast<std::ptrdiff_t>(it));
        }
    // Covers enabled channels without a record, such as the initial pool before first use.
    for (auto& channel : _allEffectSources) {
        if (!channel || !channel->enabled()) continue;
        if (channel->isPlaying()) playing = true;
        else channel->setEnabled(false);
    }
    // Stays true while anything sounds, so the sweep repeats each frame until a pass finds every
    // effect finished.
    _effectsMayPlay = playing;
}

}  // namespace ToolUtil
