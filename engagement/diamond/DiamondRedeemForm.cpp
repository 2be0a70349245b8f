// The form's Save sends one redeem request at a time; a refused or failed request leaves the offer open.
#include "engagement/diamond/DiamondRedeemForm.h"

#include "engine/scene/SceneObject.h"
#include "reward/sdk/QivApi.h"
#include "services/audio/MusicUtil.h"
#include "services/ui/TipsView.h"

namespace Voltrel::CashOut {

// Collects an e-mail and an account for one offer and sends them with its item as a redeem
// request. Open must come first, since Save does nothing without an item; _pending then blocks
// further saves until a callback clears it. Success hides the form and runs the caller's callback,
// while failure keeps item and callback for another try.
void DiamondRedeemForm::onCreate() {
    const engine::Ref<DiamondRedeemForm> self(this);
    if (_saveBtn)
        _saveBtn->clicked().add([self] {
            if (self) self->Save();
        });
    if (_closeBtn)
        _closeBtn->clicked().add([self] {
            if (!self) return;
            ToolUtil::MusicUtil::Instance().PlayEffectMusic("DL_Btn");
            self->object().setActive(false);
        });
}

void DiamondRedeemForm::Open(const QivNS::QivItem& item, std::function<void()> accepted) {
    _item = item;
    _accepted = std::move(accepted);
    object().setActive(true);
}

void DiamondRedeemForm::Save() {
    if (_pending || !_item) return;
    const std::string email = _email ? _email->text() : std::string();
    const std::string account = _account ? _account->text() : std::string();
    if (email.find('@') == std::string::npos || account.empty()) {
        ToolUtil::TipsView::OpenTipsView("Please enter the correct information");
        return;
    }
    // Raised before the call, so an answer delivered from within it still clears the flag and does
    // not leave it stuck.
    _pending = true;
    const engine::Ref<DiamondRedeemForm> self(this);
    QivNS::QivApi::SendReviewByItem(
        email, account, *_item,
        [self](const std::string& reviewId, std::int64_t) {
            if (!self) return;
            self->_pending = false;
            self->_log.line("redeem accepted, review ", reviewId);
            self->object().setActive(false);
            // Moved to a local first, so a callback that calls Open again can store its successor
            // without replacing the function being run.
            if (auto accepted = std::move(self->_accepted)) accepted();
        },
        [self](long code, const std::string& message) {
            if (!self) return;
            self->_pending = false;
            self->_log.line("redeem refused, code ", code, ": ", message);
            ToolUtil::TipsView::OpenTipsView("Network error, please try again later.");
        });
}

}  // namespace Voltrel::CashOut
