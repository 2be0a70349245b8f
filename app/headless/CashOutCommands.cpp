// `cash CURRENCY`, `cashout`, `receive CURRENCY EVENT` and `clock network`.
#include "app/headless/CashOutCommands.h"

#include "app/headless/HeadlessDriver.h"
#include "cashout/CashOutInstance.h"
#include "cashout/CashOutManager.h"
#include "cashout/wallet/CashOutView.h"
#include "cashout/ReceiveView.h"
#include "cashout/TimestampNetwork.h"
#include "engine/ui/RichText.h"
#include "reward/sdk/QivApi.h"

namespace app {

namespace {

using json = nlohmann::json;
using Voltrel::CashOut::CashOutManager;

// Adds commands that report a currency's balance, describe the cash-out state, open the receive
// view and read the network clock. The state report is shared: `receive` opens the view and then
// answers with the same JSON as `cashout`.
json cashState() {
    CashOutManager* manager = CashOutManager::instance();
    const Voltrel::CashOut::ReceiveView* view = manager ? manager->_RecvieView.get() : nullptr;
    // Open means that the view exists, is active along with its parents and has an offer; a
    // missing manager therefore counts as closed.
    const bool open = view && view->object().activeInHierarchy() && view->isOffering();
    // The keys are present even when closed, with null values, so a script can read them without
    // testing for them.
    json receive{{"open", open}, {"currency", nullptr}, {"event", nullptr}, {"pick", nullptr}, {"value", nullptr}};
    if (open) {
        // Currency and event are static on the manager and not part of the offer, so they are
        // reported only while the view is open.
        receive["currency"] = CashOutManager::CurrencyType;
        receive["event"] = CashOutManager::CurrencyState;
        receive["pick"] = static_cast<int>(view->offer().pickCondition);
        receive["value"] = view->offer().value;
    }
    return json{{"enabled", CashOutManager::CashOutBool},
                {"moduleStatus", static_cast<int>(QivNS::QivApi::GetQivStatus())},
                {"formCount", CashOutManager::FormCount},
                {"receive", receive}};
}

}  // namespace

void addCashOutCommands(HeadlessDriver& driver) {
    driver.addCommand("cash", [](const HeadlessDriver::Args& args) {
        if (args.size() != 1) throw CommandError("usage: cash CURRENCY");
        const std::string& currency = args[0];
        return json{{"currency", currency},
                    {"balance", QivNS::QivApi::GetCash(currency)},
                    {"pending", QivNS::QivApi::GetPendingCash(currency)},
                    {"text", engine::RichText::plain(Voltrel::CashOut::CashOutView::BalanceText(currency))}};
    });
    driver.addCommand("cashout", [](const HeadlessDriver::Args& args) {
        if (!args.empty()) throw CommandError("usage: cashout");
        return cashState();
    });
    driver.addCommand("receive", [](const HeadlessDriver::Args& args) {
        if (args.size() != 2) throw CommandError("usage: receive CURRENCY EVENT");
        Voltrel::CashOut::CashOutInstance::Instance().OpenRecvieView(args[0], args[1]);
        // Read straight after the call, so the answer shows whether the view is already open at
        // that point.
        return cashState();
    });
    // The existing `clock` handler is fetched before the new one is registered and is kept inside
    // it. Everything except exactly `clock network` is passed on to it, so that handler has to be
    // registered before this function runs.
    driver.addCommand("clock", [device = driver.command("clock")](const HeadlessDriver::Args& args) {
        if (args.size() != 1 || args[0] != "network") return device(args);
        const auto& clock = Voltrel::CashOutGame::TimestampNetwork::instance();
        return json{{"timestamp", clock.getTimestampNetwork()},
                    {"text", engine::formatDateTime(clock.getDataTimeNetwork())}};
    });
}

}  // namespace app
