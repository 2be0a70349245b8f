// `wheel`, `phone` and `phone form EMAIL ACCOUNT`.
#include "app/headless/EngagementCommands.h"

#include "app/headless/HeadlessDriver.h"
#include "cashout/CashOutCurrency.h"
#include "cashout/PreferenceKey.h"
#include "cashout/redeem/CurrencyCashView.h"
#include "engagement/phone/Iphone12Panel.h"
#include "engagement/phone/Iphone12View.h"
#include "engagement/phone/PhoneOrder.h"
#include "engagement/wheel/PieceClaim.h"
#include "engagement/wheel/PrizeWheel.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/InputField.h"
#include "reward/sdk/QivApi.h"

namespace app {

namespace {

using json = nlohmann::json;
using namespace Voltrel::Engagement;

// Answers `wheel` and `phone` by reading the live prize panel, its wheel and claim, and the stored
// preferences, without running a frame. The wheel state and the form filler go through panel(),
// which turns a panel not yet shown into a CommandError that the driver answers as an error. The
// bare `phone` answer looks the panel up itself instead, so it works before the panel exists.
Iphone12Panel& panel() {
    Iphone12Panel* found = Iphone12Panel::Instance();
    if (!found) throw CommandError("the phone prize panel has not been shown yet");
    return *found;
}

json wheelState() {
    const PrizeWheel* wheel = panel()._wheel.get();
    if (!wheel) throw CommandError("the phone prize panel has no wheel");
    json answer{{"spinning", wheel->Spinning()}, {"freeSpins", wheel->SpinCount()}, {"steps", nullptr},
                {"sector", nullptr}, {"event", nullptr}};
    // With no steps there is no sector to work out, so all three fields stay null rather than
    // naming a false result.
    if (wheel->Steps() > 0) {
        const int sector = PrizeWheel::SectorAfter(wheel->Steps());
        answer["steps"] = wheel->Steps();
        answer["sector"] = sector;
        answer["event"] = PrizeWheel::EventOf(sector);
    }
    return answer;
}

// Gathers stored order state and any open claim. A missing panel, missing claim or closed claim
// all give the same answer: open is false and the other claim fields are null.
json phoneState(engine::PreferenceStore& prefs) {
    using Voltrel::CashOut::PreferenceKey;
    const auto item = PhoneOrder::PrizeItem();
    json claim{{"open", false}, {"event", nullptr}, {"pick", nullptr}, {"value", nullptr}};
    if (const Iphone12Panel* shown = Iphone12Panel::Instance())
        if (const PieceClaim* pop = shown->_claim.get(); pop && pop->IsOpen()) {
            claim["open"] = true;
            claim["event"] = pop->State();
            claim["pick"] = static_cast<int>(pop->Offer().pickCondition);
            claim["value"] = pop->Offer().value;
        }
    // With no prize item, needed is 0, so a script should not take pieces >= needed alone as proof
    // of a prize.
    return json{{"available", Iphone12Panel::PrizeAvailable()},
                {"pieces", QivNS::QivApi::GetCash(std::string(Voltrel::CashOut::CashOutCurrency::Currency_iPhone12))},
                {"needed", item ? item->value : 0},
                {"videoTarget", PhoneOrder::VideoTarget()},
                {"ordered", prefs.hasKey(PreferenceKey::OrderDeliveryTime)},
                {"videos", prefs.getInt(PreferenceKey::OrderDeliveryShowAD)},
                {"delivered", prefs.getInt(PreferenceKey::IPhone12PrizeItem) != 0},
                {"claim", claim}};
}

}  // namespace

void addEngagementCommands(HeadlessDriver& driver) {
    driver.addCommand("wheel", [](const HeadlessDriver::Args& args) {
        if (!args.empty()) throw CommandError("usage: wheel");
        return wheelState();
    });
    driver.addCommand("phone", [&driver](const HeadlessDriver::Args& args) {
        if (args.empty()) return phoneState(driver.engine().prefs());
        if (args.size() != 3 || args[0] != "form") throw CommandError("usage: phone [form EMAIL ACCOUNT]");
        // The entry view is looked up on the parent of the panel's object. Each missing link
        // leaves a null pointer, so the single check below covers them all, along with a form that
        // exists but is hidden.
        engine::SceneObject* view = panel().object().parent();
        const Iphone12View* entry = view ? view->component<Iphone12View>() : nullptr;
        Voltrel::CashOut::CurrencyCashView* form = entry ? entry->_shoppingView.get() : nullptr;
        if (!form || !form->object().activeInHierarchy()) throw CommandError("the phone's order form is not shown");
        // Both fields are checked before either is written, so an error never leaves the form half
        // filled.
        if (!form->_accountEMail1 || !form->_accountEMail2) throw CommandError("the order form has no fields");
        form->_accountEMail1->setText(args[1]);
        form->_accountEMail2->setText(args[2]);
        return json{{"ok", true}};
    });
}

}  // namespace app
