// The marquee button hides for good once the challenge is over and wobbles every 5 s while shown.
#include "engagement/marquee/CashOutAwardMarqueeBtn.h"

#include <string>

#include "cashout/CashOutManager.h"
#include "cashout/MessageArgs.h"
#include "engagement/common/EngagementKeys.h"
#include "engagement/common/Wobble.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "services/messaging/CashOutInfo.h"

namespace Voltrel::Engagement {

using CashOut::CashOutManager;
using CashOut::sendMessage;

// The finished flag outranks CashOutBool, so a stored 1 keeps the button hidden whatever the
// cash-out state. _wobbling stops repeated messages from starting a second wobble chain.
void CashOutAwardMarqueeBtn::IsCashOutBool(const MessageEntity*) {
    const bool over = engine().prefs().getInt(std::string(EngagementKeys::CashOutAwardMarqueeFinish)) == 1;
    object().setActive(!over && CashOutManager::CashOutBool);
    if (object().activeSelf() && !_wobbling) wobble();
}

// Runs as a chain: the callback after one wobble waits 5 s, then starts the next round if the
// button is still active. If it is hidden by then, _wobbling is cleared so that IsCashOutBool can
// start a new chain at the next showing.
void CashOutAwardMarqueeBtn::wobble() {
    _wobbling = true;
    Wobble(object(), 0, [self = engine::Ref<CashOutAwardMarqueeBtn>(this)] {
        if (!self) return;
        self->invoke(5, [self] {
            if (!self) return;
            if (self->object().activeSelf()) self->wobble();
            else self->_wobbling = false;
        });
    });
}

void CashOutAwardMarqueeBtn::OnClick() {
    CashOutBtn::OnClick();
    sendMessage(CashOutInfo::OpenAwardMarqueeView);
}

}  // namespace Voltrel::Engagement
