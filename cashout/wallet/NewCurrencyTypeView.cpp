// Rebuilding is guarded: an expiry noticed while the list is built asks for another rebuild, made after this one
// instead of inside it.
#include "cashout/wallet/NewCurrencyTypeView.h"

#include "cashout/CashOutCurrency.h"
#include "cashout/CashOutManager.h"
#include "cashout/MessageArgs.h"
#include "cashout/PreferenceKey.h"
#include "cashout/redeem/CurrencyCountDown.h"
#include "cashout/redeem/TierState.h"
#include "cashout/redeem/TimeleftView.h"
#include "cashout/wallet/CurrencyBtn.h"
#include "cashout/wallet/CurrencyView.h"
#include "cashout/wallet/RedeemBTCBtn.h"
#include "cashout/wallet/TierChecks.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "reward/sdk/QivApi.h"
#include "services/audio/MusicUtil.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"

namespace Voltrel::CashOut {

namespace {

// Turns stored tier states into a stack of buttons. A rebuild retires old tiers, clears the
// container, reads the prize items, picks the fresh or in-progress template by whether a tier has
// a stamp, and lays out the result. It then passes the tier indices to the owning page, which
// takes those with a sent request further; queue videos are counted through the same page.
// Rebuilds must enter through SetPrizeItemList, since build has no guard of its own.
const std::string kBTC(CashOutCurrency::Currency_BTC);
const std::string kPayPal(CashOutCurrency::Currency_PayPal);

}  // namespace

// A missing list counts as empty. Only the tail is cut, six PayPal items to four and six BTC items
// to two, so a position here is still the index under which the tier's state is stored.
std::vector<QivNS::QivItem> NewCurrencyTypeView::listedItems(const std::string& c) {
    std::vector<QivNS::QivItem> items = QivNS::QivApi::GetAllItems(c).value_or(std::vector<QivNS::QivItem>{});
    const size_t keep = c == kBTC ? kListedBtcTiers : kListedTiers;
    if (items.size() > keep) items.resize(keep);
    return items;
}

// A failed search is not remembered, so the next call looks again.
CurrencyView* NewCurrencyTypeView::page() {
    if (!_currencyView) _currencyView = object().componentInParent<CurrencyView>();
    return _currencyView.get();
}

void NewCurrencyTypeView::onCreate() {
    if (_currencyType.empty())
        if (CurrencyView* view = page()) _currencyType = view->SelectedCurrency();
    if (_closeBtn) _closeBtn->clicked().add(engine::callOn(*this, &NewCurrencyTypeView::OnClickCloseBtn));
    _messages.listen(*this, {
        {CashOutInfo::SetPrizeItemList, &NewCurrencyTypeView::OnSetPrizeItemList},
        {CashOutInfo::SendReviewByItem, &NewCurrencyTypeView::OnSendReviewByItem},
        {CashOutInfo::IsTimeType, &NewCurrencyTypeView::OnIsTimeType},
    });
}

void NewCurrencyTypeView::onDestroy() {
    _messages.clear();
}

void NewCurrencyTypeView::onEnable() {
    // The whole page is animated, or just this object when no page is found. Setting half size
    // first gives the tween its starting point and also undoes the zero scale left by closing.
    engine::SceneObject& root = page() ? page()->object() : object();
    root.setLocalScale({0.5f, 0.5f, 1});
    engine::scaleTo(root, 1, 0.5).withEase(engine::Ease::InOutBack).boundTo(root);
}

void NewCurrencyTypeView::OnClickCloseBtn() {
    ToolUtil::MusicUtil::Instance().PlayEffectMusic("DL_Btn");
    engine::SceneObject& root = page() ? page()->object() : object();
    engine::scaleTo(root, 0, 0.3)
        .withEase(engine::Ease::InBack)
        .whenDone([root = engine::Ref<engine::SceneObject>(&root)] {
            // Hidden only once the shrinking has ended, or the animation would not be seen; the
            // Ref is tested because the object may be gone by then.
            if (root) root->setActive(false);
        })
        .boundTo(root);
}

void NewCurrencyTypeView::retire(const std::string& c) {
    std::vector<int> indices;
    for (size_t i = 0; i < _prizeItemList.size(); ++i) indices.push_back(static_cast<int>(i));
    indices.push_back(PreferenceKey::AllBalanceTier);
    // Taken once, so every tier is measured against the same moment.
    const engine::LocalTime now = TierState::now();
    for (int index : indices) {
        TierState tier(engine().prefs(), c, index);
        if (!tier.stampIs(TierState::kRedeemed)) continue;
        const auto completed = tier.reviewTime();
        // Exactly kRetireDays after completion a tier still stays; any later it is retired. A
        // redeemed tier without a stored completion time is left as it is.
        if (completed && now > *completed + std::chrono::days(kRetireDays)) tier.setStamp(TierState::kRetired);
    }
}

engine::SceneObject& NewCurrencyTypeView::add(const engine::Template& prototype, const std::string& name) {
    engine::SceneObject& made = engine().instantiate(prototype, *Content);
    made.setName(name);
    made.setActive(true);
    return made;
}

void NewCurrencyTypeView::stack() {
    float y = 0;
    for (const auto& child : Content->children()) {
        // Destroyed children can still be in the container during the rebuild and must take up no
        // room.
        if (child->destroyPending() || !child->activeSelf()) continue;
        const float height = child->rectSize().y;
        // Positions are centres: heights 100 and 60 with spacing 20 give -50 and -150.
        child->setLocalPosition({0, y - height / 2, 0});
        y -= height + _spacing;
    }
    // Takes off the gap added after the last child: in that example 200 - 20 = 180, so a
    // _maxHeight of 90 gives scale 0.5. A _maxHeight of 0 turns shrinking off.
    const float total = -y - _spacing;
    const float scale = _maxHeight > 0 && total > _maxHeight ? _maxHeight / total : 1;
    Content->setLocalScale({scale, scale, 1});
}

void NewCurrencyTypeView::addAllBalanceTier(const std::string& c) {
    auto& prefs = engine().prefs();
    if (c != kPayPal) return;
    // However the page opened (the waiting panel, or straight once "CashOutPaypalView" is 1), the tier is offered
    // once the waiting day is over.
    TimeleftView::WaitIsOver(prefs);
    if (prefs.getInt(PreferenceKey::IsPayPalTimeleft) <= 0) return;
    TierState tier(prefs, c, PreferenceKey::AllBalanceTier);
    const auto stamp = tier.stamp();
    const std::string name = std::to_string(PreferenceKey::AllBalanceTier);
    // A tier already begun is shown whatever the balance is now, until it is retired.
    if (stamp) {
        if (*stamp == TierState::kRetired || !_currencyBtn1) return;
        if (auto* button = add(_currencyBtn1, name).component<CurrencyBtn>()) {
            button->SetMoneyText(c);
            button->UpdateContent();
        }
        return;
    }
    if (prefs.getInt(PreferenceKey::IsPayPalTimeleft) == 1 && QivNS::QivApi::GetCash(c) > 0 && _currencyBtn)
        if (auto* button = add(_currencyBtn, name).component<CurrencyBtn>()) {
            button->SetMoneyText(c);
            button->OnClickPayPal();
        }
    // Set even when no button was made, for example with a zero balance. A rebuild that reads 2
    // adds no fresh button, while a stamped tier still comes back through the branch above.
    prefs.setInt(PreferenceKey::IsPayPalTimeleft, 2);
}

void NewCurrencyTypeView::SetPrizeItemList(const std::string& c) {
    if (_building) {
        _rebuildAgain = true;
        return;
    }
    _building = true;
    build(c);
    _building = false;
    if (_rebuildAgain) {
        // Cleared before the call, so a request made during the second build is noticed too.
        // However many requests came in, they lead to one more build, for the currency just built.
        _rebuildAgain = false;
        SetPrizeItemList(_currencyType);
    }
}

void NewCurrencyTypeView::build(const std::string& c) {
    // Comes before the stamps are read, so a tier retired now is already left out of this list.
    retire(c);
    if (Content) {
        // On the BTC page the container's first child is kept through every rebuild.
        const size_t keep = c == kBTC ? 1 : 0;
        const auto children = Content->children();
        for (size_t n = keep; n < children.size(); ++n) {
            children[n]->setActive(false);
            engine().destroy(*children[n]);
        }
    }
    _currencyType = c;
    _prizeItemList = listedItems(c);
    // With no tiers the container stays cleared, and the exchange block and the unlock check are
    // skipped too.
    if (_prizeItemList.empty() || !Content) return;
    size_t start = 0;
    while (start < _prizeItemList.size() &&
           TierState(engine().prefs(), c, static_cast<int>(start)).stampIs(TierState::kRetired))
        ++start;
    if (start == _prizeItemList.size()) start = 0;
    // Added before the other tiers because stacking follows child order, which puts it above them.
    addAllBalanceTier(c);
    for (size_t i = start; i < _prizeItemList.size(); ++i) {
        const int index = static_cast<int>(i);
        const auto stamp = TierState(engine().prefs(), c, index).stamp();
        // Skipping leaves the other indices alone: with tier 1 retired, tiers 0, 2 and 3 keep
        // their names and states.
        if (stamp && *stamp == TierState::kRetired) continue;
        const engine::Template& prototype = stamp ? _currencyBtn1 : _currencyBtn;
        if (!prototype) continue;
        if (auto* button = add(prototype, std::to_string(index)).component<CurrencyBtn>()) {
            button->SetMoneyText(c, _prizeItemList[i], index);
            if (stamp) button->UpdateContent();
        }
    }
    if (c == kBTC && _redeemBTC) {
        engine::SceneObject& block = add(_redeemBTC, _redeemBTC.name);
        // An exchange needs its PayPal tier: without one the block is not offered at all.
        if (auto* exchange = block.component<RedeemBTCBtn>(); exchange && !exchange->PayPalTier()) {
            _log.line("warning: ", QivNS::QivApi::GetAllItems(kPayPal).value_or(std::vector<QivNS::QivItem>{}).size(),
                      " PayPal tiers, exchange ", exchange->Index, " needs ", exchange->Index + 4, "; not shown");
            block.setActive(false);
        }
    }
    // Runs after the exchange block may have been hidden, so a hidden block leaves no gap.
    stack();
    // Still inside the guarded build, so a rebuild requested from here waits until this one is
    // finished.
    CurrencyIsUnlocking();
}

// The hook reaches pages never shown yet too, so the currency comes from the page's selector.
void NewCurrencyTypeView::CurrencyIsUnlocking() {
    CurrencyView* view = page();
    if (!view) return;
    for (size_t i = 0; i < listedItems(view->SelectedCurrency()).size(); ++i) view->CurrencyIsUnlocking(static_cast<int>(i));
}

void NewCurrencyTypeView::AddOrderAD() {
    CurrencyView* view = page();
    if (!view) return;
    for (size_t i = 0; i < listedItems(view->SelectedCurrency()).size(); ++i) view->AddOrderAD(static_cast<int>(i));
    // The all-balance tier is not among the listed items, so it has to be passed separately.
    view->AddOrderAD(PreferenceKey::AllBalanceTier);
}

void NewCurrencyTypeView::OnSetPrizeItemList(const MessageEntity*) {
    if (!_currencyType.empty()) SetPrizeItemList(_currencyType);
}

void NewCurrencyTypeView::OnSendReviewByItem(const MessageEntity*) {
    std::vector<int> indices;
    // Read from the reward module instead of _prizeItemList, so completions are stamped even
    // before the first build.
    for (size_t i = 0; i < listedItems(_currencyType).size(); ++i) indices.push_back(static_cast<int>(i));
    indices.push_back(PreferenceKey::AllBalanceTier);
    TierChecks::StampCompletions(engine().prefs(), _currencyType, indices);
}

void NewCurrencyTypeView::OnIsTimeType(const MessageEntity*) {
    if (_currencyCountDown) TierChecks::ExpirePhaseOne(engine().prefs(), _currencyType, *_currencyCountDown);
}

}  // namespace Voltrel::CashOut
