// The award marquee's feature button: shown while cash-out is on and the challenge is not over; opens the panel.
#pragma once

#include "engagement/common/CashOutBtn.h"

namespace Voltrel::Engagement {

class CashOutAwardMarqueeBtn : public CashOutBtn {
public:
    void IsCashOutBool(const MessageEntity* entity) override;
    void OnClick() override;

private:
    void wobble();
    bool _wobbling = false;
};

}  // namespace Voltrel::Engagement
