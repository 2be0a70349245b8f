// The feature buttons' shared start, flag handling and sound.
#include "engagement/common/CashOutBtn.h"

#include "cashout/CashOutManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "services/audio/MusicUtil.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"

namespace Voltrel::Engagement {

using CashOut::CashOutManager;

// Ties a feature button to the cash-out flag: a broadcast, or the first read at start, sets its
// visibility, and a tap goes to the virtual OnClick.
void CashOutBtn::onStart() {
    if (auto* button = object().component<engine::Button>())
        button->clicked().add([self = engine::Ref<CashOutBtn>(this)] {
            if (self) self->OnClick();
        });
    _messages.listen(*this, {{CashOutInfo::IsCashOutBool, &CashOutBtn::IsCashOutBool}});
    // Hidden before the first read below, because CashOutReturningBtn's override returns early for
    // a button that is already shown.
    object().setActive(false);
    OnStarted();
    // Comes after OnStarted, so an override finds its own state already set.
    IsCashOutBool(nullptr);
}

void CashOutBtn::onDestroy() { _messages.clear(); }

void CashOutBtn::IsCashOutBool(const MessageEntity*) { object().setActive(CashOutManager::CashOutBool); }

void CashOutBtn::OnClick() { ToolUtil::MusicUtil::Instance().PlayEffectMusic("DL_Btn"); }

}  // namespace Voltrel::Engagement
