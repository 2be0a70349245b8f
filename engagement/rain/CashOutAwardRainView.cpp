// The rain's count-down and fall as routines on game time, with a pool of coins that grows only when empty.
#include "engagement/rain/CashOutAwardRainView.h"

#include <string>

#include "cashout/CashOutCurrency.h"
#include "cashout/CashOutInstance.h"
#include "cashout/CashOutSmallView.h"
#include "cashout/MessageArgs.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/audio/MusicUtil.h"
#include "services/localization/LanguageMgr.h"
#include "services/messaging/CashOutInfo.h"

namespace Voltrel::Engagement {

using CashOut::CashOutInstance;
using CashOut::CashOutCurrency;
using CashOut::CashOutSmallView;
using CashOut::sendMessage;

// Runs a coin rain in stages: onEnable starts CountDown, CountDown starts Rain, and Rain ends in
// Finish, which hides the view and opens the closing reward. Coins come out of QueueRedpack and go
// back through Recycle after a tap, at the end of their fall or when the view is hidden. OnTap
// pays only while the coin's falling flag and the view's _raining are both set, and it clears the
// flag before paying, so a second tap on the same fall pays nothing.
void RainCoin::OnTap() {
    if (!falling || !view || !view->raining()) return;
    falling = false;
    fall.stop();
    if (CashOutSmallView* chips = CashOutSmallView::instance.get())
        chips->CreateCashOutSmall(std::string(CashOutCurrency::Currency_Amazon), "FixRainBT", object().worldPosition(),
                                  &view->object(), false);
    view->Recycle(object());
}

void CashOutAwardRainView::onCreate() {
    // Without a parent the default of 1080 x 1920 stays, and the drop positions are worked out
    // from that.
    if (object().parent()) CanvasSize = object().parent()->rectSize();
    if (!_awardRain) {
        engine::SceneObject& coin = object().createChild("_awardRain");
        coin.setSize({120, 120});
        coin.addComponent<engine::Image>(ToolUtil::LanguageMgr::GetImg("P2/Coin"));
        coin.setActive(false);
        _awardRain = &coin;
    }
    // Only a starting stock: a fall lasts 5 s and a coin drops every 0.1 s, so about 50 untapped
    // coins can be in the air at once. The first rain makes the rest, and later rains reuse them.
    for (int i = 0; i < kPoolSize; ++i) QueueRedpack.emplace_back(&makeCoin());
}

// Makes a hidden coin but does not queue it: onCreate puts it into the pool, while takeCoin hands
// it straight to the rain. _coins keeps a reference to each coin made, pooled or falling, so that
// onDisable can find the ones still in the air.
engine::SceneObject& CashOutAwardRainView::makeCoin() {
    engine::SceneObject& coin = object().createChild("Coin" + std::to_string(_coinsMade++));
    coin.setSize(_awardRain ? _awardRain->rectSize() : engine::Vec2{120, 120});
    const auto* look = _awardRain ? _awardRain->component<engine::Image>() : nullptr;
    coin.addComponent<engine::Image>(look ? look->sprite() : std::string());
    auto& paid = coin.addComponent<RainCoin>();
    paid.view = this;
    coin.addComponent<engine::Button>().clicked().add([ref = engine::Ref<RainCoin>(&paid)] {
        if (ref) ref->OnTap();
    });
    coin.setActive(false);
    _coins.emplace_back(&coin);
    return coin;
}

engine::SceneObject& CashOutAwardRainView::takeCoin() {
    // An entry whose object no longer exists is dropped and the next one tried.
    while (!QueueRedpack.empty()) {
        engine::Ref<engine::SceneObject> coin = QueueRedpack.front();
        QueueRedpack.pop_front();
        if (coin) return *coin;
    }
    return makeCoin();
}

// Must be called once per fall: a coin queued twice could be taken twice and dropped again while
// still falling. The callers see to it by testing falling or activeSelf first. The tween is
// stopped so that it does not go on moving a coin that is taken again.
void CashOutAwardRainView::Recycle(engine::SceneObject& coin) {
    if (auto* paid = coin.component<RainCoin>()) {
        paid->falling = false;
        paid->fall.stop();
    }
    coin.setActive(false);
    QueueRedpack.emplace_back(&coin);
}

void CashOutAwardRainView::onEnable() {
    _raining = false;
    startRoutine(CountDown());
}

void CashOutAwardRainView::onDisable() {
    // Coins still in the air when the view goes pay nothing.
    _raining = false;
    for (const auto& coin : _coins)
        if (coin && coin->activeSelf()) Recycle(*coin);
}

// Without a _reciprocal text there is no count and the rain starts at once.
engine::Routine CashOutAwardRainView::CountDown() {
    ToolUtil::MusicUtil& audio = ToolUtil::MusicUtil::Instance();
    if (_reciprocal) {
        _reciprocal->object().setActive(true);
        for (int n = 3; n > 0; --n) {
            audio.PlayEffectMusic("thud");
            engine::fadeAlpha(*_reciprocal, 1, 0.1).boundTo(_reciprocal->object());
            _reciprocal->object().setLocalScale({2, 2, 2});
            _reciprocal->setText(std::to_string(n));
            // The digit shrinks for 0.3 s and fades for 0.5 s, 0.8 s together, so it is gone
            // before the one-second wait ends and the next digit reuses the same text.
            engine::SequenceHandle pop = engine::makeSequence(engine().tweens());
            pop.then(engine::scaleTo(_reciprocal->object(), 1, 0.3).withEase(engine::Ease::OutBounce))
                .then(engine::fadeAlpha(*_reciprocal, 0, 0.5));
            pop.boundTo(_reciprocal->object());
            co_await engine::waitSeconds(1);
        }
        _reciprocal->object().setLocalScale({2, 2, 2});
        _reciprocal->setText(ToolUtil::LanguageMgr::GetValueToKey("GO!"));
        audio.PlayShake(ToolUtil::ShakeType::Short);
        audio.PlayEffectMusic("go");
        engine::SceneObject& text = _reciprocal->object();
        engine::SequenceHandle go = engine::makeSequence(engine().tweens());
        go.then(engine::scaleTo(text, 1, 0.2).withEase(engine::Ease::OutBounce))
            .then(engine::shakeScale(text, 0.2))
            .then(engine::fadeAlpha(*_reciprocal, 1, 0.2))
            .then(engine::fadeAlpha(*_reciprocal, 0.5f, 0.3))
            .thenCall([ref = engine::Ref<engine::SceneObject>(&text)] {
                if (ref) ref->setActive(false);
            });
        go.boundTo(text);
    }
    // Nothing waits for the "GO!" sequence, so the first coins drop while it is still playing.
    startRoutine(Rain());
}

engine::Routine CashOutAwardRainView::Rain() {
    _raining = true;
    _coinsDropped = 0;
    engine::Random& random = engine().random();
    const float halfW = CanvasSize.x / 2;
    const float halfH = CanvasSize.y / 2;
    // A budget of 10 at 10/60 a coin gives 60 coins, give or take one for rounding. The loop
    // counts down a copy, so _awardRainTime is unchanged for the next rain.
    for (double budget = _awardRainTime; budget > 0; budget -= kBudgetPerCoin) {
        engine::SceneObject& coin = takeCoin();
        // Coins start above the top edge and end below the bottom one. On a canvas 1920 high halfH
        // is 960, so y lies between 1160 and 1460 and the fall ends between -1840 and -1540.
        // Across a width of 1080, x stays within -520 and 520.
        const float y = random.range(halfH + 200, halfH + 500);
        coin.setLocalPosition({random.range(20 - halfW, halfW - 20), y, 0});
        coin.setAsLastSibling();  // the newest coin is drawn, and so tapped, on top
        coin.setActive(true);
        ++_coinsDropped;
        auto* paid = coin.component<RainCoin>();
        paid->falling = true;
        paid->fall = engine::moveLocal(coin, engine::Axis::Y, y - 3000, 5).withEase(engine::Ease::InQuad);
        paid->fall.boundTo(coin).whenDone([self = engine::Ref<CashOutAwardRainView>(this),
                                            ref = engine::Ref<engine::SceneObject>(&coin)] {
            if (self && ref && ref->activeSelf()) self->Recycle(*ref);
        });
        co_await engine::waitSeconds(kCoinStep);
    }
    // As long as one fall, so the last coin can still be tapped all the way down before the view
    // closes.
    co_await engine::waitSeconds(5);
    // Hiding the view stops its routines, so the close runs outside this one.
    invoke(0, [this] { Finish(); });
}

void CashOutAwardRainView::Finish() {
    _raining = false;
    object().setActive(false);
    sendMessage(CashOutInfo::CloseAwardRainView);
    CashOutInstance::Instance().OpenRecvieView(std::string(CashOutCurrency::Currency_Amazon), "RainBT");
}

}  // namespace Voltrel::Engagement
