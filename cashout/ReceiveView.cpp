// The receive dialog's showings. Each showing ends exactly once; a collected credit is promised (stored as
// pending) when its coins start to fly and paid into the balance when they arrive, only while that showing is
// still collecting, so no tap, close or late callback can pay twice and no quit mid-flight loses it.
#include "cashout/ReceiveView.h"

#include <utility>

#include "ads/CAd.h"
#include "cashout/CashOutCurrency.h"
#include "cashout/CashOutManager.h"
#include "cashout/CashText.h"
#include "cashout/MessageArgs.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "reward/sdk/QivApi.h"
#include "services/audio/MusicUtil.h"
#include "services/localization/LanguageMgr.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"
#include "services/ui/CATool.h"
#include "services/ui/TipsView.h"

namespace Voltrel::CashOut {

namespace {

constexpr const char* kSkipTip = "Skip ads, lose rewards.";
constexpr const char* kNoAdTip = "Ad is not ready yet, please try again later.";
constexpr double kGrow = 0.3;
constexpr double kCloseDelay = 3.0;

void playEffect(std::string_view name) { ToolUtil::MusicUtil::Instance().PlayEffectMusic(name); }

void setShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->object().setActive(shown);
}

// The badge is the text's first child; a text without children is left as it is.
void badge(const engine::Ref<engine::Text>& text, bool shown) {
    if (text)
        if (engine::SceneObject* first = text->object().child(0)) first->setActive(shown);
}

// An unknown currency yields `previous`, which lets showCard keep the last index and also, by
// passing -1, find out whether the currency is known.
int cardIndex(const std::string& currency, int previous) {
    if (currency == CashOutCurrency::Currency_PayPal) return 0;
    if (currency == CashOutCurrency::Currency_Amazon) return 1;
    if (currency == CashOutCurrency::Currency_BTC) return 2;
    return previous;
}

std::string dollars(double amount) { return ToolUtil::LanguageMgr::GetValueToKey("$") + CashText::ShowCashText(amount, 2, 1); }

}  // namespace

void ReceiveView::onCreate() {
    // Wired when first shown, so a tap in the frame the dialog opens already counts.
    wire();
    loadCoins();
    _messages.listen(*this, {{CashOutInfo::AmendInitLanguageTool, &ReceiveView::loadCoins}});
}

void ReceiveView::onDestroy() {
    // Coins cut short still pay what the player collected.
    payPromises();
    _messages.clear();
}

void ReceiveView::onStart() { wobble(); }

// Called directly on creation and again as the handler of the language message, so the coin images
// follow a language change. The keys run from "P1/Coin" to "P3/Coin".
void ReceiveView::loadCoins(const MessageEntity*) {
    for (size_t i = 0; i < Coin.size(); ++i) Coin[i] = ToolUtil::LanguageMgr::GetImg("P" + std::to_string(i + 1) + "/Coin");
}

void ReceiveView::wire() {
    for (const auto& button : _redeemBtn)
        if (button) button->clicked().add(engine::callOn(*this, &ReceiveView::OnRedeemBtn));
    for (const auto& button : _colseBtn)
        if (button) button->clicked().add(engine::callOn(*this, &ReceiveView::OnCloseBtn));
    for (const auto& button : _allBtn)
        if (button) button->clicked().add(engine::callOn(*this, &ReceiveView::OnAllBtn));
    for (size_t i = 0; i < _allRedeemBtn.size(); ++i)
        if (_allRedeemBtn[i])
            _allRedeemBtn[i]->clicked().add([self = engine::Ref<ReceiveView>(this), i] {
                if (self) self->OnAllRedeemBtn(i);
            });
}

// The showing number is copied when the callback is made and compared when it runs. A callback
// made in showing 4 therefore does nothing once showing 5 is open, nor after Finish has set the
// phase to Idle, nor when the component is gone.
std::function<void()> ReceiveView::whileShowing(std::function<void()> action) {
    return [self = engine::Ref<ReceiveView>(this), showing = _showing, action = std::move(action)] {
        if (self && self->_showing == showing && self->_phase != Phase::Idle) action();
    };
}

std::array<engine::Ref<engine::SceneObject>, 3> ReceiveView::cards() const {
    return {_payPalReceive, _AmazonReceive, _btcReceive};
}

void ReceiveView::hideCards() {
    for (const auto& card : cards())
        if (card) card->setActive(false);
}

void ReceiveView::Open() {
    object().setActive(true);
    // Makes the callbacks of earlier showings stale before anything of this one is set up.
    ++_showing;
    // Must be set before the offer is checked, because Finish ignores a dialog that is Idle and a
    // refused offer would then end without its message.
    _phase = Phase::Offering;
    hideCards();
    if (_allUI) _allUI->setActive(false);
    if (_light) _light->setActive(true);
    // OnAllBtn and OnAllRedeemBtn switch their buttons off for the rest of a showing, so each new
    // one switches them on again.
    for (const auto& button : _allBtn)
        if (button) button->setInteractable(true);
    for (const auto& button : _allRedeemBtn)
        if (button) button->setInteractable(true);

    // An offer its caller already asked for is shown as it is: a second query could be refused by the pacing.
    if (CashOutManager::CheckedOffer && CashOutManager::CheckedOffer->currency == CashOutManager::CurrencyType)
        _canShowResult = *std::exchange(CashOutManager::CheckedOffer, std::nullopt);
    else
        _canShowResult = QivNS::QivApi::ShowCollectWithEvent(CashOutManager::CurrencyType, CashOutManager::CurrencyState);
    if (!_canShowResult.canShow) {
        _log.line("no offer for ", CashOutManager::CurrencyType, "/", CashOutManager::CurrencyState, ": ",
                  _canShowResult.reason);
        // Hides the dialog and still sends RecvieViewFinish with false, so listeners learn that
        // this showing ended without a credit.
        Finish(false);
        return;
    }
    // One line per offer shown, with its event: QA and the economy simulator's cross-check count them.
    _log.line("offer ", CashOutManager::CurrencyType, "/", CashOutManager::CurrencyState, " pick:",
              static_cast<int>(_canShowResult.pickCondition), " value:", _canShowResult.value);
    _isEnable = true;
    // Clears the doubling left by an earlier showing; only the doubleRule case raises it again.
    _multiple = 1;
    switch (_canShowResult.pickCondition) {
        case QivNS::PickCondition::direct: ShowRedeemBtn(false); break;
        case QivNS::PickCondition::doubleRule:
            _multiple = 2;
            ShowRedeemBtn(true);
            break;
        case QivNS::PickCondition::ad: ShowRedeemBtn(true); break;
        case QivNS::PickCondition::nopop:
            // This offer is collected without a tap. showCard must still come first, as it sets
            // the _index that picks the coin image and the target of the flight.
            showCard();
            _adBool = false;
            _isEnable = false;
            collectMain();
            return;
    }
    showCard();
    playEffect("RecvieView" + std::to_string(engine().random().range(1, 3)));
}

void ReceiveView::showCard() {
    if (!Ribbons.empty()) ToolUtil::CATool::CreateRibbonEffect(object(), Ribbons, {});
    _index = cardIndex(CashOutManager::CurrencyType, _index);
    // With -1 as the fallback, an unknown currency gives -1 here while _index keeps its earlier
    // value of 0 to 2, so the two differ and no card is shown.
    const bool known = _index == cardIndex(CashOutManager::CurrencyType, -1);
    if (!known) return;
    if (const auto card = cards()[static_cast<size_t>(_index)]) {
        card->setActive(true);
        card->setLocalScale({0.7f, 0.7f, 1});
        engine::scaleTo(*card, 1, kGrow).withEase(engine::Ease::InOutBack).boundTo(*card);
    }
    const auto& close = _colseBtn[static_cast<size_t>(_index)];
    setShown(close, false);
    // The close button appears after three seconds. The wrapper keeps this timer from revealing it
    // in a later showing that opens before the timer runs out.
    invoke(kCloseDelay, whileShowing([close] { setShown(close, true); }));
    showAmount();
}

void ReceiveView::showAmount() {
    const auto& money = _money[static_cast<size_t>(_index)];
    if (!money) return;
    // The text shows the single amount and the badge announces the doubling; the multiplication
    // happens at the promise. An offer of 5 with doubling reads 5 plus the badge and pays 10.
    badge(money, _multiple != 1);
    const int type = CashOutManager::CurrencyType == CashOutCurrency::Currency_BTC ? 2 : 1;
    money->setText("+" + CashText::ShowCashText(_canShowResult.value, 2, type));
}

void ReceiveView::ShowRedeemBtn(bool withVideo) {
    // All six buttons are hidden first, as an earlier showing may have left the other set visible.
    // Then one button per card is shown, which needs no regard to the card in use because the
    // other cards are inactive.
    for (const auto& button : _redeemBtn) setShown(button, false);
    for (size_t i : withVideo ? std::array<size_t, 3>{2, 3, 5} : std::array<size_t, 3>{0, 1, 4}) setShown(_redeemBtn[i], true);
    // Remembered for the tap: collectMain plays a video first only when this is set.
    _adBool = withVideo;
    refreshBalances();
}

void ReceiveView::refreshBalances() {
    using QivNS::QivApi;
    if (_usdText) _usdText->setText(dollars(QivApi::GetCash(std::string(CashOutCurrency::Currency_PayPal))));
    if (_amazonText) _amazonText->setText(dollars(QivApi::GetCash(std::string(CashOutCurrency::Currency_Amazon))));
    if (_btcText) _btcText->setText(CashText::ShowCashText(QivApi::GetCash(std::string(CashOutCurrency::Currency_BTC)), 2, 2));
}

void ReceiveView::OnRedeemBtn() {
    // The first tap moves the phase to Collecting at once, so a second tap ends here.
    if (_phase != Phase::Offering) return;
    collectMain();
}

void ReceiveView::OnClickRedeem(bool isEnable) {
    if (_phase != Phase::Offering) return;
    // Clearing the flag makes collectMain skip the video, whatever the offer asked for.
    _adBool = false;
    _isEnable = isEnable;
    collectMain();
}

void ReceiveView::collectMain() {
    playEffect("DL_Btn");
    // Set before the video starts, so that taps on redeem, close or bonus are refused while it
    // plays.
    _phase = Phase::Collecting;
    if (!_adBool) {
        flyMain();
        return;
    }
    // Only the first callback leads to a credit. The other two show their tip and end the showing
    // with nothing promised or paid.
    Voltrel::Ad::CAd::Ad().ShowRewardAd(
        CashOutManager::CurrencyType, CashOutManager::CurrencyState, whileShowing([this] {
            playEffect("spcialCoinShow");
            flyMain();
        }),
        whileShowing([this] { tipAndEnd(kSkipTip); }), whileShowing([this] { tipAndEnd(kNoAdTip); }));
}

void ReceiveView::flyCoins(int index, std::function<void()> arrived) {
    if (_light) _light->setActive(false);
    hideCards();
    if (_allUI) _allUI->setActive(false);
    const size_t i = static_cast<size_t>(index);
    // Without a target of its own the coin flight ends at the dialog itself.
    engine::SceneObject* target = MovePos[i] ? MovePos[i].get() : &object();
    ToolUtil::CATool::CreatorGoldEffect(object(), Coin[i], std::move(arrived), *target);
}

void ReceiveView::flyMain() {
    // A copy is scaled, since _canShowResult is multiplied later in creditMain; scaling it here as
    // well would count the doubling twice.
    QivNS::CanShowResult credited = _canShowResult;
    credited.value *= _multiple;
    // The promise comes before the flight, so that onDestroy has an id to pay if the coins never
    // arrive.
    _mainPromise = QivNS::QivApi::PromiseCash(credited);
    flyCoins(_index, whileShowing([this] { creditMain(); }));
}

// Each id is replaced by 0 as it is handed over, so a promise already paid on arrival is not
// handed over again when the component is destroyed.
void ReceiveView::payPromises() {
    QivNS::QivApi::PayPromised(std::exchange(_bonusPromise, 0));
    QivNS::QivApi::PayPromised(std::exchange(_mainPromise, 0));
}

void ReceiveView::creditMain() {
    if (_phase != Phase::Collecting) return;
    // Brings the stored offer up to the amount collected, which the log line below and offer()
    // then report.
    _canShowResult.value *= _multiple;
    // Paid before RefreshCash goes out, so that listeners re-reading the balance find the new
    // amount.
    QivNS::QivApi::PayPromised(std::exchange(_mainPromise, 0));
    _log.line("collected ", _canShowResult.currency, " ", _canShowResult.value);
    sendMessage(CashOutInfo::RefreshCash);
    Finish(true);
}

void ReceiveView::tipAndEnd(const char* tip) {
    ToolUtil::TipsView::OpenTipsView(tip);
    Finish(false);
}

void ReceiveView::Finish(bool collected) {
    if (_phase == Phase::Idle) return;
    // Idle comes first for two reasons: a second call returns above, and a listener that reopens
    // the dialog on the message below keeps its new Offering phase instead of having it
    // overwritten.
    _phase = Phase::Idle;
    object().setActive(false);
    sendMessage(CashOutInfo::RecvieViewFinish, collected);
}

void ReceiveView::OnCloseBtn() {
    if (_phase != Phase::Offering) return;
    playEffect("DL_Btn");
    // Refuses further taps during the shrink, yet is not Idle, so the wrapped callbacks below can
    // still reach Finish.
    _phase = Phase::Closing;
    // The flow ends with whichever comes first, the interstitial's close or the end of the shrink, so a close
    // callback the ad layer drops or replaces cannot leave the flow open.
    Voltrel::Ad::CAd::Ad().ShowInterstitialAd(CashOutManager::CurrencyType, CashOutManager::CurrencyState,
                                   whileShowing([this] { Finish(false); }));
    if (_AmazonReceive) engine::scaleTo(*_AmazonReceive, 0, kGrow).withEase(engine::Ease::InBack).boundTo(*_AmazonReceive);
    // The end of the shrink hangs on the PayPal card's tween whatever the currency. If that card
    // is not set, the dialog finishes at once.
    if (_payPalReceive)
        engine::scaleTo(*_payPalReceive, 0, kGrow)
            .withEase(engine::Ease::InBack)
            .boundTo(*_payPalReceive)
            .whenDone(whileShowing([this] {
                hideCards();
                for (const auto& button : _redeemBtn) setShown(button, false);
                Finish(false);
            }));
    else Finish(false);
}

void ReceiveView::OnAllBtn() {
    // The phase stays Offering while this video plays, unlike in collectMain, so a skipped or
    // missing video costs only the bonus and the main offer remains open.
    if (_phase != Phase::Offering) return;
    Voltrel::Ad::CAd::Ad().ShowRewardAd(
        CashOutManager::CurrencyType, CashOutManager::CurrencyState, whileShowing([this] {
            // Checked again because the player may have collected or closed the main offer before
            // the reward callback came.
            if (_phase != Phase::Offering) return;
            // Locked once the reward has been granted, which limits the extra video to one grant
            // per showing.
            for (const auto& button : _allBtn)
                if (button) button->setInteractable(false);
            showBonus();
        }),
        [] { ToolUtil::TipsView::OpenTipsView(kSkipTip); }, [] { ToolUtil::TipsView::OpenTipsView(kNoAdTip); });
}

void ReceiveView::showBonus() {
    const bool paypal = CashOutManager::CurrencyType == CashOutCurrency::Currency_PayPal;
    // The bonus is paid in another currency than the main offer: Amazon for a PayPal offer, PayPal
    // for Amazon and BTC.
    const std::string other(paypal ? CashOutCurrency::Currency_Amazon : CashOutCurrency::Currency_PayPal);
    _allPPcanShowResult = QivNS::QivApi::ShowCollectWithEvent(other, std::string(CashOutCurrency::Currency_PP_DoublePP));
    if (!_allPPcanShowResult.canShow) {
        // The video was watched for nothing extra, but the main offer stays collectable.
        _log.line("no bonus offer: ", _allPPcanShowResult.reason);
        return;
    }
    if (_payPalReceive) _payPalReceive->setActive(false);
    if (_AmazonReceive) _AmazonReceive->setActive(false);
    if (_allUI) {
        _allUI->setActive(true);
        _allUI->setLocalScale({0.7f, 0.7f, 1});
        engine::scaleTo(*_allUI, 1, kGrow).boundTo(*_allUI);
    }
    _allMultiple = 1;
    switch (_allPPcanShowResult.pickCondition) {
        case QivNS::PickCondition::direct: ShowAllRedeemBtn(false); break;
        case QivNS::PickCondition::doubleRule:
            _allMultiple = 2;
            ShowAllRedeemBtn(true);
            break;
        case QivNS::PickCondition::ad: ShowAllRedeemBtn(true); break;
        // No tap is needed here, so the bonus card is hidden again and the coins start at once.
        case QivNS::PickCondition::nopop:
            _allAdBool = false;
            if (_allUI) _allUI->setActive(false);
            takeBonus();
            return;
    }
    for (size_t i = 0; i < _allPPText.size(); ++i) {
        const auto& text = _allPPText[i];
        if (!text) continue;
        // Slot 1 is the Amazon text and belongs to a PayPal main offer; otherwise slot 0, the
        // PayPal text, is shown.
        const bool shown = i == (paypal ? 1u : 0u);
        text->object().setActive(shown);
        if (!shown) continue;
        badge(text, _allMultiple != 1);
        text->setText("+" + CashText::ShowCashText(_allPPcanShowResult.value, 2, 1));
    }
    if (!Ribbons.empty()) ToolUtil::CATool::CreateRibbonEffect(object(), Ribbons, {});
}

void ReceiveView::ShowAllRedeemBtn(bool withVideo) {
    setShown(_allRedeemBtn[0], !withVideo);
    setShown(_allRedeemBtn[1], withVideo);
    _allAdBool = withVideo;
    // Without a video the close buttons stay as they are. With one they are hidden and return
    // after three seconds, provided the showing is still on.
    if (!withVideo) return;
    for (const auto& close : _colseBtn) setShown(close, false);
    invoke(kCloseDelay, whileShowing([this] {
               for (const auto& close : _colseBtn) setShown(close, true);
           }));
}

void ReceiveView::OnAllRedeemBtn(size_t index) {
    // A tap counts only while the bonus card is on screen, as _allPPcanShowResult holds the
    // current bonus only then.
    if (_phase != Phase::Offering || !_allUI || !_allUI->activeSelf()) return;
    if (_allRedeemBtn[index]) _allRedeemBtn[index]->setInteractable(false);
    if (!_allAdBool) return takeBonus();
    _phase = Phase::Collecting;
    // Skipping this video, or having none ready, ends the whole showing, so the main offer is not
    // collected either.
    Voltrel::Ad::CAd::Ad().ShowRewardAd(CashOutManager::CurrencyType, CashOutManager::CurrencyState,
                             whileShowing([this] { takeBonus(); }), whileShowing([this] { tipAndEnd(kSkipTip); }),
                             whileShowing([this] { tipAndEnd(kNoAdTip); }));
}

void ReceiveView::takeBonus() {
    // The direct and nopop paths arrive here still in Offering, so the phase is set again to block
    // further taps.
    _phase = Phase::Collecting;
    // These are card indices, 0 for PayPal and 1 for Amazon, and must match the currency chosen in
    // showBonus so that the right coins fly to the right balance.
    const int bonusIndex = CashOutManager::CurrencyType == CashOutCurrency::Currency_PayPal ? 1 : 0;
    QivNS::CanShowResult bonus = _allPPcanShowResult;
    bonus.value *= _allMultiple;
    _bonusPromise = QivNS::QivApi::PromiseCash(bonus);
    flyCoins(bonusIndex, whileShowing([this, bonus] {
        if (_phase != Phase::Collecting) return;
        QivNS::QivApi::PayPromised(std::exchange(_bonusPromise, 0));
        _log.line("collected bonus ", bonus.currency, " ", bonus.value);
        sendMessage(CashOutInfo::RefreshCash);
        // The main offer follows once the bonus has landed. With the flag cleared it needs no
        // second video, and its arrival in creditMain is what ends the showing.
        _adBool = false;
        _isEnable = false;
        collectMain();
    }));
}

void ReceiveView::wobble() {
    // The next round is scheduled before the visibility test; after it, the first round on a
    // hidden dialog would end the chain for good.
    invoke(engine().random().range(2, 5), [this] { wobble(); });
    if (!object().activeInHierarchy()) return;  // a hidden dialog keeps its rhythm without animating
    std::vector<engine::Ref<engine::Text>> texts(_money.begin(), _money.end());
    texts.insert(texts.end(), _allPPText.begin(), _allPPText.end());
    // What swings is the double badge, the first child, not the amount itself; texts that are
    // unset or have no child are passed over.
    for (const auto& text : texts)
        if (text)
            if (engine::SceneObject* first = text->object().child(0))
                engine::punchRotation(*first, -10, 0.8, {10, 1}).boundTo(*first);
}

}  // namespace Voltrel::CashOut
