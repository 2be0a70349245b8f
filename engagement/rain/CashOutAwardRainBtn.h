// The award rain's feature button: shows a minute after cash-out is on and a minute after the last rain.
#pragma once

#include "engagement/common/CashOutReturningBtn.h"
#include "services/messaging/CashOutInfo.h"

namespace Voltrel::Engagement {

class CashOutAwardRainBtn : public CashOutReturningBtn {
public:
    CashOutAwardRainBtn() : CashOutReturningBtn(CashOutInfo::OpenAwardRainView, CashOutInfo::CloseAwardRainView) {}
};

}  // namespace Voltrel::Engagement
