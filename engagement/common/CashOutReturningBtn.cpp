// Timing of the returning feature buttons: one pending show and one wobble loop at a time, none while the
// button's panel is open.
#include "engagement/common/CashOutReturningBtn.h"

#include "cashout/CashOutManager.h"
#include "cashout/MessageArgs.h"
#include "engagement/common/Wobble.h"
#include "engine/scene/SceneObject.h"

namespace Voltrel::Engagement {

using CashOut::CashOutManager;
using CashOut::sendMessage;

void CashOutReturningBtn::OnStarted() {
    _scale = object().localScale().x;
    _messages.listen(*this, {{_closedMessage, &CashOutReturningBtn::OnClosed}});
}

void CashOutReturningBtn::onDestroy() {
    CashOutBtn::onDestroy();
    _messages.clear();
}

void CashOutReturningBtn::IsCashOutBool(const MessageEntity*) {
    if (!CashOutManager::CashOutBool) {
        cancel();
        object().setActive(false);
        return;
    }
    // A repeated broadcast neither restarts the wait nor brings the button back over its open panel.
    if (_panelOpen || _pending != 0 || object().activeSelf()) return;
    schedule();
}

void CashOutReturningBtn::OnClosed(const MessageEntity*) {
    _panelOpen = false;
    if (CashOutManager::CashOutBool && _pending == 0) schedule();
}

void CashOutReturningBtn::schedule() {
    _pending = invoke(_time, [this] {
        _pending = 0;
        SetAwardRain();
    });
}

void CashOutReturningBtn::cancel() {
    if (_pending != 0) cancelInvoke(_pending);
    if (_again != 0) cancelInvoke(_again);
    _pending = _again = 0;
}

void CashOutReturningBtn::SetAwardRain() {
    _again = 0;
    object().setActive(CashOutManager::CashOutBool);
    if (!object().activeSelf()) return;
    Wobble(object(), _scale, [self = engine::Ref<CashOutReturningBtn>(this)] {
        if (!self || !self->object().activeSelf()) return;
        self->_again = self->invoke(5, [self] {
            if (self && self->object().activeSelf()) self->SetAwardRain();
        });
    });
}

void CashOutReturningBtn::OnClick() {
    CashOutBtn::OnClick();
    cancel();
    _panelOpen = true;
    object().setActive(false);
    sendMessage(_openMessage);
}

}  // namespace Voltrel::Engagement
