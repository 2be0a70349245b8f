// The treasure chests' feature button: shows a minute after cash-out is on, opens the chest game and comes back
// a minute after the game's panel closed.
#pragma once

#include "engagement/common/CashOutReturningBtn.h"
#include "services/messaging/CashOutInfo.h"

namespace Voltrel::Engagement {

class CashOutReasureChestBtn : public CashOutReturningBtn {
public:
    CashOutReasureChestBtn()
        : CashOutReturningBtn(CashOutInfo::ReasureChestsAnim, CashOutInfo::ReasureChestSetStartTime) {}
};

}  // namespace Voltrel::Engagement
