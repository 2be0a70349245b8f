// Score labels fly to the score counter and credit on landing; the credit rule follows the running counters.
#include "board/ScoreKeeper.h"

#include "board/BoardKeys.h"
#include "board/GameMode.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "services/audio/MusicUtil.h"

namespace board {

namespace {

// Label colour at the end of its flight: red 255, green 80, blue 36, fully transparent.
constexpr engine::Color kLabelFaded{1.0f, 80 / 255.0f, 36 / 255.0f, 0.0f};
constexpr int kBonusPerTile = 20;

// The mode is read from the stored preferences at each call, so a credit made at landing follows
// the mode in force then, not the one at launch.
bool mode2(engine::Component& owner) { return GameMode::current(owner.engine().prefs()).mode2; }

int levelIndex(engine::Component& owner) { return owner.engine().prefs().getInt(BoardKeys::Index); }

}  // namespace

// When the label template, its parent or the target is missing, the credit is not lost: `landed`
// runs at once, inside this call. Callers therefore raise their in-flight count before calling, or
// the callback would lower it first.
void ScoreKeeper::fly(engine::Vec3 at, const std::string& text, double seconds, std::function<void()> landed) {
    if (!ScoreUp || !ScoreUpFa || !TextTargetTra) {
        landed();
        return;
    }
    engine::Engine& engine = _owner.engine();
    engine::SceneObject& label = engine.instantiate(ScoreUp, *ScoreUpFa);
    label.setWorldPosition(at);
    if (engine::Text* caption = label.componentInChildren<engine::Text>()) {
        caption->setText(text);
        // The fade takes one second whatever the flight time, so a bonus label, which flies for
        // 0.5 s, is destroyed with its fade unfinished.
        engine::fadeColor(*caption, kLabelFaded, 1.0);
    }
    engine::moveWorld(label, TextTargetTra->worldPosition(), seconds)
        .whenDone([owner = engine::Ref<engine::Component>(&_owner), labelRef = engine::Ref<engine::SceneObject>(&label),
                   landed = std::move(landed)] {
            // The callbacks hold a raw pointer to this keeper, so nothing may run once the owner
            // is gone. This relies on the keeper living as long as its owner.
            if (!owner) return;
            landed();
            if (labelRef) owner->engine().destroy(*labelRef);
        });
}

void ScoreKeeper::tapLabel(engine::Vec3 at) {
    // The number shown is taken from the counter at launch, while the credit is taken at landing,
    // with the level index read again at that moment.
    const int shown = counter.takeLabel(mode2(_owner), levelIndex(_owner));
    ++_tapLabels;
    fly(at, std::to_string(shown), kFlight, [this] {
        // The label leaves the in-flight count before it credits, so inFlight() and Score do not
        // both include it.
        --_tapLabels;
        credit(counter.takeCredit(levelIndex(_owner)));
        if (ScoreText) {
            engine::SceneObject& scoreObject = ScoreText->object();
            scoreObject.setLocalScale({1, 1, 1});
            engine::scaleTo(scoreObject, 1.1f, 0.1).whenDone([scoreRef = engine::Ref<engine::SceneObject>(&scoreObject)] {
                if (scoreRef) scoreRef->setLocalScale({1, 1, 1});
            });
        }
        refresh();
    });
}

void ScoreKeeper::hammerLabel(engine::Vec3 at, std::function<void()> landed) {
    ++_hammerLabels;
    fly(at, mode2(_owner) ? "20" : "1", 1.0, [this, landed = std::move(landed)] {
        --_hammerLabels;
        // Numbers is read at landing and left unchanged, unlike a tap label's credit, which is
        // taken through takeCredit. `landed` comes last so that it sees the new score.
        credit(counter.Numbers);
        refresh();
        if (landed) landed();
    });
}

void ScoreKeeper::bonusLabel(engine::Vec3 at) {
    ++_bonusLabels;
    fly(at, std::to_string(kBonusPerTile), 0.5, [this] {
        --_bonusLabels;
        Score += kBonusPerTile;
        refresh();
    });
}

void ScoreKeeper::credit(int credit) {
    Score += credit;
    auto& prefs = _owner.engine().prefs();
    if (!GameMode::current(prefs).mode2) return;
    engine::Slider* bar = ScoreSlider.get();
    // The value is tested before the credit is added, so the last step may ask for more than the
    // target: at 990 of 1000, a credit of 20 asks for 1010. After that the bar is left alone.
    if (bar && bar->value() < TargetScore) {
        bar->setValue(bar->value() + static_cast<float>(credit));
        prefs.setFloat(BoardKeys::ScoreSlidervalue, bar->value());
    }
    if (prefs.getInt(BoardKeys::TargetScore) < Score && OnePlay) {
        stampTargetReached();
        OnePlay = false;
    }
}

void ScoreKeeper::afterPops() {
    counter.resetAfterPops();
    auto& prefs = _owner.engine().prefs();
    if (GameMode::current(prefs).mode2 && prefs.getInt(BoardKeys::TargetScore) < Score && One) {
        if (ScoreSlider) ScoreSlider->setValue(TargetScore);
        One = false;
    }
}

int ScoreKeeper::inFlight() const {
    // Tap credits are asked of the counter as a run, the others are plain products: with Numbers
    // at 5, two hammer labels and three bonus labels add 10 + 60 = 70 to the tap credits.
    return counter.nextCredits(_tapLabels, levelIndex(_owner)) + _hammerLabels * counter.Numbers +
           _bonusLabels * kBonusPerTile;
}

void ScoreKeeper::refresh() {
    if (ScoreText) ScoreText->setText(std::to_string(Score));
}

void ScoreKeeper::stampTargetReached() {
    // The stamp stays hidden until now: a text is drawn at its font size whatever the object's scale.
    if (VictoryPanelText) {
        VictoryPanelText->setActive(true);
        engine::scaleTo(*VictoryPanelText, 1.0f, 0.5).withEase(engine::Ease::OutBounce);
    }
    ToolUtil::MusicUtil::Instance().PlayEffectMusic("result_star", false);
}

}  // namespace board
