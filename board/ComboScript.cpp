// Banner choice, its rise and the word counters.
#include "board/ComboScript.h"

#include <string>

#include "board/BoardKeys.h"
#include "board/progress/LevelWins.h"
#include "services/audio/MusicUtil.h"
#include "board/RewardScrppt.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"

using board::BoardKeys;

namespace {
// The order matches ComboGroup and the result of BannerFor. Each word is also the effect name and
// the stored counter's key, so changing its spelling starts a new counter.
constexpr std::array<std::string_view, 4> kWords{"Good", "Great", "Amazing", "Unbelieveable"};
}

void ComboScript::onDestroy() {
    if (instances.get() == this) instances.reset();
}

// Bounds are inclusive: 12 gives 1 and so "Great", while 4 gives -1 and raises nothing.
int ComboScript::BannerFor(int count) {
    if (count >= 5 && count <= 9) return 0;
    if (count >= 10 && count <= 14) return 1;
    if (count >= 15 && count <= 19) return 2;
    if (count >= 20 && count <= 49) return 3;
    return -1;
}

void ComboScript::CreateCombo(int count, RewardScrppt* rewardScrppt) {
    const int banner = BannerFor(count);
    if (banner < 0) return;
    CreatePrefab(ComboGroup[static_cast<size_t>(banner)], rewardScrppt, count);
    SetCount(kWords[static_cast<size_t>(banner)]);
}

// The reward hangs on the end of the one-second rise, so an empty template skips it, though
// CreateCombo still counts the word. Banner and reward are held by Ref because either may be gone
// by then.
void ComboScript::CreatePrefab(const engine::Template& banner, RewardScrppt* rewardScrppt, int count) {
    if (!banner) return;
    engine::SceneObject& made = engine().instantiate(banner, object());
    made.setLocalPosition({0, 0, 0});
    made.setLocalScale({0, 0, 0});
    engine::scaleTo(made, 1.0f, 0.5);
    engine::moveLocal(made, engine::Axis::Y, 100, 1.0)
        .whenDone([madeRef = engine::Ref<engine::SceneObject>(&made), reward = engine::Ref<RewardScrppt>(rewardScrppt), count] {
            if (madeRef) madeRef->engine().destroy(*madeRef);
            if (reward) reward->CreatePPorDiamod(count);
        });
}

void ComboScript::SetCount(std::string_view word) {
    ToolUtil::MusicUtil::Instance().PlayEffectMusic(word, false);
    auto& prefs = engine().prefs();
    const std::string key(word);
    const int reached = prefs.getInt(key) + 1;
    prefs.setInt(key, reached);
    // The comparison also holds past the target: with a target of 3, the fourth banner reports
    // again.
    if (reached >= prefs.getInt(BoardKeys::PraiseTarget(key))) board::DailyTaskMarker::Reached();
}
