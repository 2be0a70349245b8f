// The award rain's feature button: shows a minute after cash-out is on and a minute after the last rain.
#pragma once

#include "cashout/CashOutInfo.h"
#include "engagement/common/CashOutReturningBtn.h"

namespace Voltrel::Engagement {

class CashOutAwardRainBtn : public CashOutReturningBtn {
public:
    CashOutAwardRainBtn() : CashOutReturningBtn(CashOut::CashOutInfo::OpenAwardRainView, CashOut::CashOutInfo::CloseAwardRainView) {}
};

}  // namespace Voltrel::Engagement
