// Score labels fly to the score counter and credit on landing; the credit rule follows the running counters.
#include "board/ScoreKeeper.h"

#include "board/BoardKeys.h"
#include "board/CreateStar.h"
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

bool mode2(CreateStar& board) { return GameMode::current(board.engine().prefs()).mode2; }

int levelIndex(CreateStar& board) { return board.engine().prefs().getInt(BoardKeys::Index); }

}  // namespace

void ScoreKeeper::fly(engine::Vec3 at, const std::string& text, double seconds, std::function<void()> landed) {
    if (!_board.ScoreUp || !_board.ScoreUpFa || !_board.TextTargetTra) {
        landed();
        return;
    }
    engine::Engine& engine = _board.engine();
    engine::SceneObject& label = engine.instantiate(_board.ScoreUp, *_board.ScoreUpFa);
    label.setWorldPosition(at);
    if (engine::Text* caption = label.componentInChildren<engine::Text>()) {
        caption->setText(text);
        engine::fadeColor(*caption, kLabelFaded, 1.0);
    }
    engine::moveWorld(label, _board.TextTargetTra->worldPosition(), seconds)
        .whenDone([owner = engine::Ref<CreateStar>(&_board), labelRef = engine::Ref<engine::SceneObject>(&label),
                   landed = std::move(landed)] {
            if (!owner) return;
            landed();
            if (labelRef) owner->engine().destroy(*labelRef);
        });
}

void ScoreKeeper::tapLabel(engine::Vec3 at) {
    const int shown = _board.counter.takeLabel(mode2(_board), levelIndex(_board));
    ++_tapLabels;
    fly(at, std::to_string(shown), kFlight, [this] {
        --_tapLabels;
        credit(_board.counter.takeCredit(levelIndex(_board)));
        if (_board.ScoreText) {
            engine::SceneObject& scoreObject = _board.ScoreText->object();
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
    fly(at, mode2(_board) ? "20" : "1", 1.0, [this, landed = std::move(landed)] {
        --_hammerLabels;
        credit(_board.counter.Numbers);
        refresh();
        if (landed) landed();
    });
}

void ScoreKeeper::bonusLabel(engine::Vec3 at) {
    ++_bonusLabels;
    fly(at, std::to_string(kBonusPerTile), 0.5, [this] {
        --_bonusLabels;
        _board.Score += kBonusPerTile;
        refresh();
    });
}

void ScoreKeeper::credit(int credit) {
    _board.Score += credit;
    auto& prefs = _board.engine().prefs();
    if (!GameMode::current(prefs).mode2) return;
    engine::Slider* bar = _board.ScoreSlider.get();
    if (bar && bar->value() < _board.TargetScore) {
        bar->setValue(bar->value() + static_cast<float>(credit));
        prefs.setFloat(BoardKeys::ScoreSlidervalue, bar->value());
    }
    if (prefs.getInt(BoardKeys::TargetScore) < _board.Score && _board.OnePlay) {
        stampTargetReached();
        _board.OnePlay = false;
    }
}

void ScoreKeeper::afterPops() {
    _board.counter.resetAfterPops();
    auto& prefs = _board.engine().prefs();
    if (GameMode::current(prefs).mode2 && prefs.getInt(BoardKeys::TargetScore) < _board.Score && _board.One) {
        if (_board.ScoreSlider) _board.ScoreSlider->setValue(_board.TargetScore);
        _board.One = false;
    }
}

int ScoreKeeper::inFlight() const {
    return _board.counter.nextCredits(_tapLabels, levelIndex(_board)) + _hammerLabels * _board.counter.Numbers +
           _bonusLabels * kBonusPerTile;
}

void ScoreKeeper::refresh() {
    if (_board.ScoreText) _board.ScoreText->setText(std::to_string(_board.Score));
}

void ScoreKeeper::stampTargetReached() {
    // The stamp stays hidden until now: a text is drawn at its font size whatever the object's scale.
    if (_board.VictoryPanelText) {
        _board.VictoryPanelText->setActive(true);
        engine::scaleTo(*_board.VictoryPanelText, 1.0f, 0.5).withEase(engine::Ease::OutBounce);
    }
    ToolUtil::MusicUtil::Instance().PlayEffectMusic("result_star", false);
}

}  // namespace board
