// Sound switches: the knob slides across, then the icons and the saved setting change.
#include "services/audio/MinScenceMusic_btn.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "services/audio/MusicUtil.h"

namespace ToolUtil {

namespace {

// Runs the two sound switches and the growing and shrinking of the pause panel. At start it finds
// each switch's parts by name, shows the saved settings and binds the clicks. A click slides the
// knob first; the icons, the flag and the saved setting change only when the slide has ended. The
// handles of all these animations are kept in one shared list.
constexpr double kKnobSeconds = 0.3;
constexpr double kPanelSeconds = 0.3;

void bindClick(engine::SceneObject* button, std::function<void()> action) {
    if (!button) return;
    if (auto* control = button->component<engine::Button>()) control->clicked().add(std::move(action));
}

void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

// A missing button gives empty parts, and show() and toggle() both cope with parts that are
// absent.
MinScenceMusic_btn::SwitchParts MinScenceMusic_btn::partsOf(engine::SceneObject* button) {
    if (!button) return {};
    return {button->findInSubtree("ON"), button->findInSubtree("OFF"), button->findInSubtree("SoundOn"),
            button->findInSubtree("SoundOff"), button->component<engine::Image>()};
}

void MinScenceMusic_btn::show(const SwitchParts& parts, bool isOn) const {
    const std::string& track = isOn ? TrackOnSprite : TrackOffSprite;
    // An empty sprite name leaves the track's picture as it is.
    if (parts.track && !track.empty()) parts.track->setSprite(track);
    setActive(parts.on, isOn);
    setActive(parts.soundOn, isOn);
    setActive(parts.off, !isOn);
    setActive(parts.soundOff, !isOn);
}

void MinScenceMusic_btn::onStart() {
    _effects = partsOf(Btn1.get());
    _music = partsOf(Btn2.get());
    const auto& settings = MusicUtil::Instance().MusicInfo();
    // IsOn belongs to effects on Btn1, IsOn2 to background music on Btn2.
    IsOn = settings.IsEffectMusic;
    IsOn2 = settings.IsBgMusic;
    show(_effects, IsOn);
    show(_music, IsOn2);
    bindClick(Btn1.get(), [this] { Music_Toggle(); });
    bindClick(Btn2.get(), [this] { Music_Toggle1(); });
}

void MinScenceMusic_btn::Music_Toggle() {
    toggle(_effects, IsOn, [](bool on) { MusicUtil::Instance().SetEffectMusicSwitch(on); });
}

void MinScenceMusic_btn::Music_Toggle1() {
    toggle(_music, IsOn2, [](bool on) { MusicUtil::Instance().SetBgMusicSwitch(on); });
}

// Slides the visible knob to the hidden one's place. Turning sound off moves "ON" from 48 to -48,
// then hides it and shows "OFF", which already stands at -48, so the swap is not seen.
void MinScenceMusic_btn::toggle(const SwitchParts& parts, bool& state, void (*apply)(bool)) {
    const engine::Ref<engine::SceneObject> moving = state ? parts.on : parts.off;
    const engine::Ref<engine::SceneObject> toward = state ? parts.off : parts.on;
    if (!moving || !toward) return;
    const engine::Vec3 home = moving->localPosition();
    const bool next = !state;
    const engine::Ref<MinScenceMusic_btn> self(this);
    remember(engine::moveLocal(*moving, toward->localPosition(), kKnobSeconds).whenDone([=, &state] {
        // `state` refers to a member of this component, so self must be tested before anything
        // else.
        if (!self) return;
        // Puts the knob back at its own end, ready for the next slide.
        if (moving) moving->setLocalPosition(home);
        self->show(parts, next);
        state = next;
        apply(next);
    }));
}

void MinScenceMusic_btn::remember(engine::TweenHandle handle) {
    // Drops finished animations first, so the list does not grow with every click.
    std::erase_if(tween, [](const engine::TweenHandle& old) { return !old.isRunning(); });
    tween.push_back(std::move(handle));
}

engine::SceneObject* MinScenceMusic_btn::pauseBox() const {
    return PausePanelTra ? PausePanelTra->findChild("Pause") : nullptr;
}

void MinScenceMusic_btn::ShowPausePanel() {
    if (!PausePanelTra) return;
    // Activated before the box grows, so that the growth is visible.
    PausePanelTra->setActive(true);
    engine::SceneObject* box = pauseBox();
    if (!box) return;
    const engine::Ref<MinScenceMusic_btn> self(this);
    remember(engine::scaleTo(*box, 1.0f, kPanelSeconds).whenDone([self] {
        if (self) self->remember(engine::shakeScale(self->object(), 0.6, {0.2f, 10, 90, true}));
    }));
}

void MinScenceMusic_btn::Close_btn() {
    engine::SceneObject* box = pauseBox();
    if (!box) return;
    const engine::Ref<engine::SceneObject> panel = PausePanelTra;
    // The panel is hidden only after the box has shrunk to zero, the size the next opening grows
    // from.
    remember(engine::scaleTo(*box, 0.0f, kPanelSeconds).whenDone([panel] {
        if (panel) panel->setActive(false);
    }));
}

}  // namespace ToolUtil
