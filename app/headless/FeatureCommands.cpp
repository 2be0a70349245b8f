// `features`: the gift chest, award marquee, award rain and diamond exchange at a glance.
#include "app/headless/FeatureCommands.h"

#include "app/headless/HeadlessDriver.h"
#include "cashout/CashOutManager.h"
#include "engagement/common/EngagementKeys.h"
#include "engagement/diamond/CashOutDiamondView.h"
#include "engagement/marquee/CashOutAwardMarquee.h"
#include "engagement/rain/CashOutAwardRainView.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"

namespace app {

namespace {

using json = nlohmann::json;
using namespace Voltrel::CashOut;
using namespace Voltrel::Engagement;

// Builds the single `features` answer from two sources: preferences, and the panels that the
// cash-out manager refers to. onPanel fetches a panel's component and gives null for an empty
// reference or a missing component, so each feature falls back to its default values on its own.
// Nothing here changes state or runs a frame.
template <class T>
T* onPanel(const engine::Ref<engine::SceneObject>& panel) {
    return panel ? panel->component<T>() : nullptr;
}

json featureState(engine::Engine& engine) {
    const CashOutManager* manager = CashOutManager::instance();
    const engine::PreferenceStore& prefs = engine.prefs();
    json marquee{{"day", nullptr}, {"over", prefs.getInt(std::string(EngagementKeys::CashOutAwardMarqueeFinish)) == 1},
                 {"withdrawable", false}};
    json rain{{"raining", false}, {"coinsDropped", 0}};
    json diamonds = json::array();
    // Without a manager the answer keeps its full shape: a null day, no rain and an empty diamonds
    // array.
    if (manager) {
        // The day and the withdrawable flag are copied only once the panel has set _isInit; until
        // then day stays null, which differs from a real index 0.
        if (auto* panel = onPanel<CashOutAwardMarquee>(manager->_awardMarquee); panel && panel->_isInit) {
            marquee["day"] = panel->_index;
            marquee["withdrawable"] = panel->_isWithdrawBtn;
        }
        if (auto* view = onPanel<CashOutAwardRainView>(manager->_awardRainView))
            rain = {{"raining", view->raining()}, {"coinsDropped", view->coinsDropped()}};
        // Gives one entry per stage index from 0 to _allCount - 1, so _targetDiamondCount must
        // hold at least _allCount entries. The window's end comes from preferences under a key
        // made for that index.
        if (auto* view = onPanel<CashOutDiamondView>(manager->_diamondView))
            for (int i = 0; i < view->_allCount; ++i)
                diamonds.push_back({{"stage", view->stage(i)},
                                    {"count", view->count(i)},
                                    {"target", view->_targetDiamondCount[static_cast<size_t>(i)]},
                                    {"windowEnd", prefs.getString(EngagementKeys::DiamondViewTime(i))}});
    }
    return json{{"chestCount", prefs.getInt(std::string(EngagementKeys::CashOutChestCount))},
                {"marquee", marquee},
                {"rain", rain},
                {"diamonds", diamonds}};
}

}  // namespace

void addFeatureCommands(HeadlessDriver& driver) {
    driver.addCommand("features", [&driver](const HeadlessDriver::Args& args) {
        if (!args.empty()) throw CommandError("usage: features");
        return featureState(driver.engine());
    });
}

}  // namespace app
