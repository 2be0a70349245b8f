// The diamond exchange's feature button: shown while cash-out is on; opens the exchange.
#pragma once

#include "cashout/MessageArgs.h"
#include "engagement/common/CashOutBtn.h"
#include "services/messaging/CashOutInfo.h"

namespace Voltrel::Engagement {

class CashOutDiamondBtn : public CashOutBtn {
public:
    void OnClick() override {
        CashOutBtn::OnClick();
        CashOut::sendMessage(CashOutInfo::OpenDiamondView);
    }
};

}  // namespace Voltrel::Engagement
