// Phase one of a redeem: the 12-hour count-down from the tier's stamp, shown while the player watches videos.
#pragma once

#include <optional>
#include <string>

#include "cashout/redeem/TierState.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}
namespace ToolUtil {
class LanguageTool;
}

namespace Voltrel::CashOut {

class CurrencyCountDown : public engine::Component {
public:
    static constexpr std::chrono::hours kPhaseOne{12};

    engine::Ref<ToolUtil::LanguageTool> LanguageTool;
    engine::Ref<engine::Text> _nowTime;
    std::optional<engine::LocalTime> orgTime;  // the phase-one deadline
    std::string _stampIndex;                   // k of the tier shown

    // Starts phase one now when the tier has no stamp; returns the stamp (T).
    std::string InitStamp(TierState& tier);
    // Stamps the tier now and moves its video counter's name in "CashShowADKeys" to the new stamp.
    void SetStamp(TierState& tier);
    // True when phase one ran out (or its stamp cannot be read): the stamp is gone and the pages rebuild.
    // Markers ("10", "9", "1", "2") are never phase-one stamps: false.
    bool SetTime(TierState& tier);
    // Moves the deadline 12 hours later.
    void AddTime();

protected:
    void onUpdate(double dt) override;

private:
    std::string _currency;
    int _index = 0;
    engine::Logger _log{"<Voltrel>  CurrencyCountDown"};
};

}  // namespace Voltrel::CashOut
