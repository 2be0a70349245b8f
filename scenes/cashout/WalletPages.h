// Layout of the currency pages, the redeem conditions view, the account form and the PayPal waiting panel.
#pragma once

namespace engine {
class SceneObject;
}

namespace Voltrel::CashOut {
class CashOutManager;
class CurrencyCashView;
}  // namespace Voltrel::CashOut

namespace scenes {

// The three currency pages and the waiting panel, hidden, as children of the cash-out layer.
void buildWalletPages(engine::SceneObject& layer, Voltrel::CashOut::CashOutManager& manager);
// The account form, hidden, as a child of `parent`.
Voltrel::CashOut::CurrencyCashView& buildCashView(engine::SceneObject& parent);

}  // namespace scenes
