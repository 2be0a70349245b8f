// Level-leaving handlers: each stores what the next scene load or launch needs, then loads or quits.
#include "board/PanelButtons.h"

#include "board/CreateStar.h"
#include "board/model/GameMode.h"
#include "board/pending/PendingAds.h"
#include "board/pending/PendingServices.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "board/SceneIndex.h"
#include "services/messaging/MessageCenter.h"

using board::GameMode;

void PanelButtons::onCreate() {
    instance = this;
    auto& prefs = engine().prefs();
    DiamondCount = prefs.getInt("MoneyCount");
    KeyCount = prefs.getInt("KeyCount");
    if (DiamondCountText) DiamondCountText->setText(std::to_string(DiamondCount));
    if (prefs.getInt("IsExit1") == 1) {
        StartScore = prefs.getInt("ResetScore");
        StarScoreSlidervalue = 0;
        prefs.setInt("IsExit1", 0);
    } else {
        StartScore = prefs.getInt("Score");
        StarScoreSlidervalue = prefs.getFloat("ScoreSlidervalue");
    }
}

void PanelButtons::onDestroy() {
    if (instance.get() == this) instance.reset();
}

int PanelButtons::boardScore() const {
    const CreateStar* board = CreateStar::instance.get();
    return board ? board->Score : 0;
}

void PanelButtons::AddDiamonds(int diamonds) {
    DiamondCount += diamonds;
    if (DiamondCountText) DiamondCountText->setText(std::to_string(DiamondCount));
    engine().prefs().setInt("MoneyCount", DiamondCount);
}

void PanelButtons::addKey() {
    if (KeyCount > 2) return;
    KeyCount += 1;
    engine().prefs().setInt("KeyCount", KeyCount);
}

void PanelButtons::leaveMode1Level() {
    auto& prefs = engine().prefs();
    if (prefs.getInt("Scene1index") > 98) {
        prefs.setInt("Model1Final", 1);
        engine().loadScene(board::kMainMenuScene);
    } else {
        engine().loadScene(board::kGameScene);
    }
    addKey();
}

void PanelButtons::NextSceneButton() {
    auto& prefs = engine().prefs();
    const GameMode mode = GameMode::current(prefs);
    if (mode.mode2) {
        const int a = prefs.getInt("index") + 1;
        prefs.setInt("index", a);
        prefs.setInt("PassScene2", a);
        prefs.setInt("TargetScore", prefs.getInt("TargetScore") + (a > 5 ? 2100 : 2000));
        prefs.setInt("Score", boardScore());
        prefs.setFloat("ScoreSlidervalue", 0);
        prefs.setInt("ResetScore", boardScore());
        engine().loadScene(board::kGameScene);
        addKey();
        const Voltrel::MessageEntity levelPassed{std::nullopt, {std::any(0)}};
        Voltrel::MessageCenter::DispatchMessage("CashOutAwardMarqueeAddTarget", &levelPassed);
        return;
    }
    if (prefs.getInt("Victory") == 1) {
        const int a = prefs.getInt("Scene1index") + 1;
        prefs.setInt("Scene1index", a);
        prefs.setInt("PassScene2", a);
        prefs.setInt("Scence1TargetScore", 100);
        prefs.setInt("Scence1Score", 0);
        prefs.setFloat("Scence1ScoreSlidervalue", 0);
        leaveMode1Level();
        return;
    }
    auto self = engine::Ref<PanelButtons>(this);
    board::PendingAds::ShowRewardAd(
        "LossPanel", "Skip_btn",
        [self] {
            if (!self) return;
            auto& store = self->engine().prefs();
            const int a = store.getInt("Scene1index") + 1;
            store.setInt("Scene1index", a);
            store.setInt("Scence1TargetScore", store.getInt("Scence1TargetScore") + (a > 5 ? 1500 : 2000));
            store.setInt("Scence1Score", self->boardScore());
            store.setFloat("Scence1ScoreSlidervalue", 0);
            self->leaveMode1Level();
        },
        [] { board::PendingServices::OpenTipsView(board::PendingServices::GetValueToKey("Skip ads, lose rewards.")); },
        [] {
            board::PendingServices::OpenTipsView(
                board::PendingServices::GetValueToKey("Ad is not ready yet, please try again later."));
        });
}

void PanelButtons::Scence1AD_btn() {
    auto self = engine::Ref<PanelButtons>(this);
    board::PendingAds::ShowRewardAd(
        "1", "Scene1",
        [self] {
            if (!self) return;
            auto& store = self->engine().prefs();
            store.setInt("Scene1index", store.getInt("Scene1index") + 1);
            store.setInt("Scence1TargetScore", 100);
            store.setInt("Scence1Score", 0);
            store.setFloat("Scence1ScoreSlidervalue", 0);
            self->leaveMode1Level();
        },
        {}, {});
}

void PanelButtons::ResetSceneButton() {
    auto& prefs = engine().prefs();
    if (GameMode::current(prefs).mode2) {
        prefs.setInt("index", prefs.getInt("index"));
        prefs.setInt("Score", StartScore);
        prefs.setInt("Scene2IsExit", 0);
        prefs.setFloat("ScoreSlidervalue", StarScoreSlidervalue);
    } else {
        prefs.setInt("Scene1index", prefs.getInt("Scene1index"));
        prefs.setInt("Scence1Score", 0);
        prefs.setInt("Scene1IsExit", 0);
        prefs.setFloat("Scence1ScoreSlidervalue", 0);
    }
    engine().loadScene(board::kGameScene);
}

void PanelButtons::ReturnMain_btn() {
    auto& prefs = engine().prefs();
    if (GameMode::current(prefs).mode2) {
        prefs.setInt("Scene2IsExit", 1);
        prefs.setInt("Score", boardScore());
    } else {
        prefs.setInt("Scene1IsExit", 1);
        prefs.setInt("Scence1Score", boardScore());
    }
    if (prefs.getInt("Noviclevel") <= 5) prefs.setInt("Noviclevel", prefs.getInt("Noviclevel") - 1);
    engine().loadScene(board::kMainMenuScene);
}

void PanelButtons::Exit_btn() {
    auto& prefs = engine().prefs();
    prefs.setInt("IsExit", 1);
    prefs.setInt("Score", boardScore());
    engine().requestQuit();
}

void PanelButtons::onApplicationQuit() {
    auto& prefs = engine().prefs();
    const GameMode mode = GameMode::current(prefs);
    if (mode.mode2) {
        prefs.setInt("Scene2IsExit", 1);
        prefs.setInt("IsExit1", 1);
        prefs.setInt("Score", boardScore());
        const CreateStar* board = CreateStar::instance.get();
        if (board && board->ScoreSlider) prefs.setFloat("ScoreSlidervalue", board->ScoreSlider->value());
    } else {
        prefs.setInt("Scene1IsExit", 1);
    }
    if (prefs.getInt("Victory") == 1) {
        // A level won but not yet left counts as passed.
        prefs.deleteKey("Victory");
        prefs.setInt(mode.exitKey, 0);
        prefs.setInt(mode.levelKey, prefs.getInt(mode.levelKey) + 1);
    }
}
