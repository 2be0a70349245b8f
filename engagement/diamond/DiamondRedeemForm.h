// The account form a diamond offer is redeemed through: e-mail and account, then a redeem request to the
// reward server; the offer hears back only once the server has accepted it.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "reward/store/QivItem.h"

namespace Voltrel::CashOut {

class DiamondRedeemForm : public engine::Component {
public:
    engine::Ref<engine::InputField> _email;
    engine::Ref<engine::InputField> _account;
    engine::Ref<engine::Button> _saveBtn;
    engine::Ref<engine::Button> _closeBtn;

    // Shows the form for `item`; `accepted` runs once the reward server registered the request.
    void Open(const QivNS::QivItem& item, std::function<void()> accepted);
    bool pending() const { return _pending; }

protected:
    void onCreate() override;

private:
    void Save();

    std::optional<QivNS::QivItem> _item;
    std::function<void()> _accepted;
    bool _pending = false;  // a request is on its way: Save does nothing until it is answered
    engine::Logger _log{"<Voltrel>  DiamondRedeemForm"};
};

}  // namespace Voltrel::CashOut
