// The diamond exchange's feature button: shown while cash-out is on; opens the exchange.
#pragma once

#include "cashout/CashOutInfo.h"
#include "cashout/MessageArgs.h"
#include "engagement/common/CashOutBtn.h"

namespace Voltrel::CashOut {

class CashOutDiamondBtn : public CashOutBtn {
public:
    void OnClick() override {
        CashOutBtn::OnClick();
        sendMessage(CashOutInfo::OpenDiamondView);
    }
};

}  // namespace Voltrel::CashOut
