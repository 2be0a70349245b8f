// Chip creation and its animation; the credit rides on the chip itself, so it is paid exactly once.
#include "cashout/CashOutSmallView.h"

#include <utility>

#include "cashout/CashOutCurrency.h"
#include "cashout/CashOutInstance.h"
#include "cashout/CashOutManager.h"
#include "cashout/MessageArgs.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "reward/sdk/QivApi.h"
#include "services/audio/MusicUtil.h"
#include "services/localization/LanguageMgr.h"
#include "services/messaging/CashOutInfo.h"

namespace Voltrel::CashOut {

namespace {

// Turns a granted offer into a chip that pops out, bounces, flies to its wallet icon and pays
// there. CreateCashOutSmall() asks the reward module, hands the offer to the chip's CashChip as a
// promise and starts animate(). Sideways drift, spin, growth and drop then run side by side; the
// end of the spin starts the flight, while the drop leads into bounce(). The animation decides
// only when the money is paid: CashChip holds the promise and settles it on landing or on
// destruction, whichever comes first.
engine::Template chipTemplate() {
    return engine::Template{"cashOutSmall", [](engine::SceneObject& chip) {
        chip.setSize({90, 90});
        chip.addComponent<engine::Image>("").setCatchesTaps(false);
    }};
}

void logOffer(const engine::Logger& log, const QivNS::CanShowResult& offer) {
    log.line("offer ", offer.currency, " canShow:", offer.canShow, " reason:", offer.reason,
             " pick:", static_cast<int>(offer.pickCondition), " value:", offer.value);
}

}  // namespace

void CashChip::Promise(const QivNS::CanShowResult& offer) {
    _promise = QivNS::QivApi::PromiseCash(offer);
}

void CashChip::Arrive() {
    // Zero means there is nothing to pay, either because no promise was made or because it has
    // been paid already.
    if (_promise == 0) return;
    // The id is zeroed as it is handed over. With promise 7, landing pays 7 and leaves 0, so the
    // Arrive() call from the chip's destruction returns at once.
    QivNS::QivApi::PayPromised(std::exchange(_promise, 0));
    // Follows the payment, so that wallet texts redrawn by this message read the balance after it.
    sendMessage(CashOutInfo::RefreshCash);
}

void CashChip::onDestroy() { Arrive(); }

void CashOutSmallView::onCreate() {
    if (instance) return;
    instance = this;
    DefaultGo = chipTemplate();
}

void CashOutSmallView::onDestroy() {
    // Only the view that holds `instance` releases it; the end of another view leaves the
    // registered one in place.
    if (instance.get() == this) instance.reset();
}

void CashOutSmallView::onStart() {
    CashOutInstance& cash = CashOutInstance::Instance();
    // Targets already set are kept. DATarget and GDTarget get no HUD icon here; a chip whose
    // target is unset flies to this view's own object.
    if (!PPTarget) PPTarget = cash.Icons[0];
    if (!AMTarget) AMTarget = cash.Icons[1];
    if (!BTCTarget) BTCTarget = cash.Icons[2];
}

double CashOutSmallView::GetCollectCash(const std::string& currency, const std::string& eventName) {
    const QivNS::CanShowResult offer = QivNS::QivApi::ShowCollectWithEvent(currency, eventName);
    static const engine::Logger log{"<Voltrel>  CashOutSmallView"};
    logOffer(log, offer);
    // The value is returned whatever canShow says, and no promise is made, so nothing is paid.
    return offer.value;
}

void CashOutSmallView::CreateCashOutSmall(const std::string& currency, const std::string& eventName, engine::Vec3 pos,
                                          engine::SceneObject* parent, bool /*isWorldToScreen*/) {
    if (!CashOutManager::CashOutBool) return;
    const QivNS::CanShowResult offer = QivNS::QivApi::ShowCollectWithEvent(currency, eventName);
    if (!offer.canShow) {
        logOffer(_log, offer);
        return;
    }
    std::string sprite;
    engine::SceneObject* target = nullptr;
    using ToolUtil::LanguageMgr;
    // The comma keeps both assignments inside the branch without braces; splitting them into two
    // statements would break the else chain.
    if (currency == CashOutCurrency::Currency_PayPal) sprite = LanguageMgr::GetImg("P1/Coin"), target = PPTarget.get();
    else if (currency == CashOutCurrency::Currency_Amazon) sprite = LanguageMgr::GetImg("P2/Coin"), target = AMTarget.get();
    else if (currency == CashOutCurrency::Currency_BTC) sprite = LanguageMgr::GetImg("P3/Coin"), target = BTCTarget.get();
    else if (currency == CashOutCurrency::Currency_Diamond) sprite = LanguageMgr::GetImg("P1/EffectCoin"), target = DATarget.get();
    else sprite = LanguageMgr::GetImg("P2/EffectCoin"), target = GDTarget.get();

    // The world is the canvas here, so a world position is already where the chip shows.
    engine::SceneObject& chip = engine().instantiate(DefaultGo, parent ? *parent : object());
    chip.setName("cashOutSmall");
    if (auto* image = chip.component<engine::Image>()) image->setSprite(sprite);
    chip.addComponent<CashChip>().Promise(offer);
    chip.setLocalScale({0, 0, 1});
    // The position has to be set before animate(), which reads the local position as the start of
    // its path.
    chip.setWorldPosition(pos);
    chip.setActive(true);
    animate(chip, target ? *target : object());
}

void CashOutSmallView::animate(engine::SceneObject& chip, engine::SceneObject& target) {
    ToolUtil::MusicUtil::Instance().PlayEffectMusic("smallCurrency1");
    engine::Random& random = engine().random();
    const engine::Vec3 start = chip.localPosition();
    // A chip right of its parent's centre drifts to the left side, any other to the right. The
    // spin below uses half of this value, so endX -400 turns the chip to -200.
    const float endX = static_cast<float>(start.x > 0 ? random.range(-600, 0) : random.range(1, 601));
    engine::Ref<engine::SceneObject> chipRef(&chip);
    engine::Ref<engine::SceneObject> targetRef(&target);

    // The spin also serves as the timer for the flight: it lasts 1.7 against 1.5 for the sideways
    // move, so the drift is over when the flight begins.
    engine::rotateZ(chip, endX * 0.5f, 1.7).withEase(engine::Ease::OutQuad).boundTo(chip).whenDone([chipRef, targetRef] {
        if (!chipRef) return;
        // The target is read when the flight starts, so an icon that moved meanwhile is still hit.
        // If it is gone, the chip shrinks where it is and still pays.
        const engine::Vec3 to = targetRef ? targetRef->worldPosition() : chipRef->worldPosition();
        engine::SequenceHandle flight = engine::makeSequence(chipRef->engine().tweens());
        flight.then(engine::moveWorld(*chipRef, to, 0.5))
            .then(engine::scaleTo(*chipRef, 0, 0.5))
            .thenCall([chipRef] {
                if (!chipRef) return;
                if (auto* paid = chipRef->component<CashChip>()) paid->Arrive();
                chipRef->engine().destroy(*chipRef);
            });
        flight.boundTo(*chipRef);
    });
    engine::moveLocal(chip, engine::Axis::X, endX, 1.5).withEase(engine::Ease::OutQuad).boundTo(chip);
    engine::scaleTo(chip, 1.3f, 0.2).boundTo(chip);

    float rise = static_cast<float>(random.range(0, 200));
    // A chip starting below the floor line is lifted to 200 above it: from -700 with the floor at
    // -550, rise is 350 and the peak is -350.
    if (start.y < _dropY) rise = _dropY - start.y + 200;
    engine::SequenceHandle drop = engine::makeSequence(engine().tweens());
    drop.then(engine::moveLocal(chip, engine::Axis::Y, start.y + rise, 0.3).withEase(engine::Ease::OutQuad))
        .then(engine::moveLocal(chip, engine::Axis::Y, _dropY, 0.4).withEase(engine::Ease::InQuad))
        .thenCall([self = engine::Ref<CashOutSmallView>(this), chipRef] {
            if (self && chipRef) self->bounce(chipRef, 1);
        });
    drop.boundTo(chip);
}

void CashOutSmallView::bounce(engine::Ref<engine::SceneObject> chip, int n) {
    // A view hidden meanwhile stops the bounces; the chip still flies and pays.
    if (n > 3 || !chip || !object().activeInHierarchy()) return;
    // Hops get shorter and lower: n = 1, 2, 3 gives t = 0.15, 0.1, 0.05 and heights of 45, 40 and
    // 35 above the floor. With the pause of 2t, each hop takes 4t.
    const double t = (0.4 - 0.1 * n) * 0.5;
    engine::SequenceHandle hop = engine::makeSequence(engine().tweens());
    hop.then(engine::moveLocal(*chip, engine::Axis::Y, _dropY + 50 - 5.0f * static_cast<float>(n), t).withEase(engine::Ease::OutQuad))
        .then(engine::moveLocal(*chip, engine::Axis::Y, _dropY, t).withEase(engine::Ease::InQuad))
        .wait(2 * t)
        .thenCall([self = engine::Ref<CashOutSmallView>(this), chip, n] {
            if (self) self->bounce(chip, n + 1);
        });
    hop.boundTo(*chip);
}

}  // namespace Voltrel::CashOut
