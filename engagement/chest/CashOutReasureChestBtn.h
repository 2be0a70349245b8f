// The treasure chests' feature button: shows a minute after cash-out is on, opens the chest game and comes back
// a minute after the game's panel closed.
#pragma once

#include "cashout/CashOutInfo.h"
#include "engagement/common/CashOutReturningBtn.h"
#include "engagement/common/EngagementMessages.h"

namespace Voltrel::Engagement {

class CashOutReasureChestBtn : public CashOutReturningBtn {
public:
    CashOutReasureChestBtn()
        : CashOutReturningBtn(CashOut::CashOutInfo::ReasureChestsAnim, EngagementMessages::ReasureChestSetStartTime) {}
};

}  // namespace Voltrel::Engagement
