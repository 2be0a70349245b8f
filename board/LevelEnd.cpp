// A won level is marked in the frame that pays its prizes, so a kill in between neither loses them nor pays twice.
#include "board/LevelEnd.h"

#include <string>
#include <vector>

#include "board/BoardKeys.h"
#include "board/GameMode.h"
#include "board/PanelBox.h"
#include "board/PanelButtons.h"
#include "board/RewardScrppt.h"
#include "cashout/CashOutInstance.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "services/audio/MusicUtil.h"

namespace board {

bool LevelEnd::won() const {
    auto& prefs = _owner.engine().prefs();
    return prefs.getInt(GameMode::current(prefs).wonKey) == 1;
}

engine::Routine LevelEnd::clearLeftovers(engine::Ref<RewardScrppt> rewards, engine::Ease ease) {
    show(MaskPanel1, true);
    co_await engine::waitSeconds(0.5);
    _tiles.prune();
    const std::size_t n = _tiles.StarList.size();
    if (n == 0) {
        _tiles.StarList.clear();
        co_return;
    }
    // A level already won (its board restored) paid its bonus then.
    const bool bonus = n <= kMostLeftoversWithBonus && !won();
    const std::vector<engine::Ref<Brixel_Cell>> leftovers = _tiles.StarList;
    for (const auto& tile : leftovers) {
        if (!tile) continue;
        ToolUtil::MusicUtil::Instance().PlayEffectMusic("button_start", false);
        const engine::Vec3 at = tile->object().worldPosition();
        tile->Destroy();
        if (bonus) _scoring.bonusLabel(at);
        co_await engine::waitSeconds(0.1);
    }
    _owner.startRoutine(victory(rewards, ease));
    _tiles.StarList.clear();
}

engine::Routine LevelEnd::victory(engine::Ref<RewardScrppt> rewards, engine::Ease ease) {
    auto& prefs = _owner.engine().prefs();
    show(Loss_Panel, false);
    const bool paid = won();  // a restored board of a level won before shows the panel again, unpaid
    co_await engine::waitSeconds(1.0);
    prefs.setInt(GameMode::current(prefs).wonKey, 1);
    if (!paid && rewards) rewards->CustomsClearanceReward();

    engine::SceneObject* panel = VictoryPanel.get();
    engine::Text* prize = nullptr;
    if (panel)
        if (engine::SceneObject* found = findChild(*panel, "DiamondCount")) prize = found->component<engine::Text>();
    PanelButtons* hud = PanelButtons::instance.get();
    // The panel shows everything this victory credits, not only the last prize.
    int credited = 0;
    auto award = [&](int diamonds) {
        if (paid) return;
        credited += diamonds;
        if (prize) prize->setText("+" + std::to_string(credited));
        if (hud) hud->AddDiamonds(diamonds);
        Voltrel::CashOut::CashOutInstance::Instance().AddDamondCount(diamonds);
    };
    award(_scoring.Score < prefs.getInt(BoardKeys::TargetScore) ? 10 : 30);

    if (panel) {
        engine::SceneObject* pause = findChild(*panel, "Pause");
        if (pause) engine::scaleTo(*pause, 1.0f, 0.5).withEase(ease);
        panel->setActive(true);
        if (pause)
            engine::scaleTo(*pause, 1.0f, 0.6)
                .withEase(engine::Ease::OutBounce)
                .whenDone([owner = engine::Ref<engine::Component>(&_owner)] {
                    if (owner) engine::shakeScale(owner->object(), 0.6, {0.2f, 10, 90, true});
                });
    }
    award(30);
    // The leftover bonus has landed by now: the level's final score goes with its board.
    prefs.setInt(GameMode::current(prefs).boardScoreKey, _scoring.Score + _scoring.inFlight());
}

}  // namespace board
