// The award rain's feature button: shows a minute after cash-out is on and a minute after the last rain.
#pragma once

#include "cashout/CashOutInfo.h"
#include "engagement/common/CashOutReturningBtn.h"

namespace Voltrel::CashOut {

class CashOutAwardRainBtn : public CashOutReturningBtn {
public:
    CashOutAwardRainBtn() : CashOutReturningBtn(CashOutInfo::OpenAwardRainView, CashOutInfo::CloseAwardRainView) {}
};

}  // namespace Voltrel::CashOut
