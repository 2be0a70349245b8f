// The cash-out layer on the 1080 × 1920 canvas: positions from the canvas centre, y up.
#include "scenes/cashout/CashOutLayer.h"

#include <array>
#include <string>

#include "cashout/BtcSlider.h"
#include "cashout/CashOutInstance.h"
#include "cashout/CashOutManager.h"
#include "cashout/CashOutSmallView.h"
#include "cashout/CurrencyFlyCash.h"
#include "cashout/CurrencyLight.h"
#include "cashout/ReceiveView.h"
#include "cashout/RecvieBar.h"
#include "cashout/wallet/CashOutView.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "scenes/cashout/WalletPages.h"
#include "scenes/common/Palette.h"
#include "scenes/common/Widgets.h"
#include "scenes/engagement/EngagementPanels.h"
#include "scenes/engagement/FeaturePanels.h"
#include "scenes/game/HudPanels.h"
#include "services/localization/LanguageMgr.h"
#include "services/localization/LanguageTool.h"
#include "services/messaging/CashOutInfo.h"

namespace scenes {

namespace {

using namespace Voltrel::CashOut;

// Builds the wallet row, the receive dialog, the flying note and the guide under one layer object,
// and separately a slider for BTC gifts. The builders add a component, create its widgets as
// children and store their addresses in its fields, so the later behaviour lives in the
// components. CashOutManager gathers the results, while CashOutInstance carries the wallet icons
// from buildWallet to buildReceiveView, which therefore has to run later. Card 0 is PayPal, 1
// Amazon and 2 Bitcoin; the redeem buttons alone follow another numbering. The row, dialog, note,
// mask and hand start inactive.
constexpr float kWalletY = 520;

// Turns a card index counted from 0 into a picture folder counted from 1: card 0 gives "P1/Coin"
// and card 2 gives "P3/Coin". GetImg then maps that name to the sprite to load.
std::string coin(int card) { return ToolUtil::LanguageMgr::GetImg("P" + std::to_string(card + 1) + "/Coin"); }

// Used for decoration laid over or beside controls, so that a tap on a coin or a bar is not taken
// by the picture and can reach the button beneath it.
void noTaps(engine::Image& image) { image.setCatchesTaps(false); }


// The pills are 300 wide with centres at -380, -80 and 220, so they stand edge to edge from -530
// to 370. The sign button spans 395 to 485, which keeps the row inside the canvas half-width of
// 540.
void buildWallet(engine::SceneObject& layer, CashOutManager& manager, CashOutInstance& facade) {
    engine::SceneObject& view = layer.createChild("CashOutView");
    view.setLocalPosition({0, kWalletY, 0});
    auto& wallet = view.addComponent<CashOutView>();
    // These hold pointers to the component's Ref fields, so the loop assigns through them. Both
    // arrays must keep the PayPal, Amazon, BTC order, because the same index also picks the coin
    // and the facade icon.
    const std::array<engine::Ref<engine::Button>*, 3> buttons{&wallet._paypalBtn, &wallet._amazonBtn, &wallet._btcBtn};
    const std::array<engine::Ref<engine::Text>*, 3> texts{&wallet._usdText, &wallet._amazonText, &wallet._btcText};
    for (size_t i = 0; i < 3; ++i) {
        engine::Button& icon = addButton(view, "Icons" + std::to_string(i), "Sprites/Hud_Pill", "", {300, 76},
                                         {-380 + 300 * static_cast<float>(i), 0, 0}, {});
        noTaps(addImage(icon.object(), "Coin", coin(static_cast<int>(i)), {66, 66}, {-105, 0, 0}));
        // Right of the coin and shrunk to its box: a long BTC amount never runs over the icon.
        engine::Text& amount = addLabel(icon.object(), "Text", "0", 40, {190, 60}, {40, 0, 0});
        amount.setBestFit(true, 22);
        *texts[i] = &amount;
        *buttons[i] = &icon;
        // buildReceiveView copies these into MovePos, so all three must be set before it runs.
        facade.Icons[i] = &icon.object();
    }
    wallet._signBtn = &addButton(view, "_signBtn", "Sprites/Button_Round_Orange", "", {90, 90}, {440, 0, 0}, {});
    noTaps(addImage(wallet._signBtn->object(), "Icon", "Sprites/GiftBox_Closed", {60, 60}));
    view.setActive(false);  // shown once cash-out is on
    manager._cashOutView = &view;
}

// Returns the amount label. The "x2" badge is its child, so it moves and disappears with the
// amount, and it starts hidden on its own so that showing a card does not show the badge too.
engine::Text& addAmount(engine::SceneObject& parent, std::string name, engine::Vec3 at) {
    engine::Text& amount = addLabel(parent, std::move(name), "+0", 96, {600, 120}, at, kGold);
    amount.setBold(true);
    engine::Text& doubled = addLabel(amount.object(), "Double", "x2", 56, {120, 80}, {250, 40, 0}, {1, 0.3f, 0.3f, 1});
    doubled.setBold(true);
    doubled.object().setActive(false);
    return amount;
}

// The component sits on the holder, while Bar points at the inner fill image. The fill is 680 by
// 30 inside a 700 by 44 track, which leaves a rim of 10 at the sides and 7 above and below.
void buildBar(engine::SceneObject& card, RecvieBar::CurrencyType currency) {
    engine::SceneObject& holder = card.createChild("RecvieBar");
    holder.setLocalPosition({0, -150, 0});
    auto& bar = holder.addComponent<RecvieBar>();
    bar._cashOutCurrency = currency;
    engine::Image& track = addImage(holder, "Track", "Sprites/ScoreBar_Bg", {700, 44});
    noTaps(track);
    engine::Image& fill = addImage(track.object(), "Bar", "Sprites/ScoreBar_Fill", {680, 30});
    noTaps(fill);
    fill.setFillAmount(0);
    bar.Bar = &fill;
    bar.BarText = &addLabel(holder, "BarText", "", 30, {680, 40});
    bar.CashText = &addLabel(holder, "CashText", "", 30, {800, 44}, {0, 50, 0}, kInk);
    bar.CashText->setBestFit(true, 20);
}

// Builds one currency's card, for card 0 to 2, and stores its widgets in the view's slots for that
// currency. A value outside that range would index past the arrays.
void buildCard(engine::SceneObject& dialog, ReceiveView& view, int card) {
    const std::array<const char*, 3> names{"_payPalReceive", "_AmazonReceive", "_btcReceive"};
    const std::array<const char*, 3> titles{"PayPal Cash", "Amazon Gift Card", "Bitcoin"};
    // The slots in _redeemBtn are not in card order: PayPal has 0 and 2, Amazon 1 and 3, Bitcoin 4
    // and 5, the plain claim first and the video claim second. Card 2 thus writes direct[2] = 4
    // and video[2] = 5.
    const std::array<size_t, 3> direct{0, 1, 4};
    const std::array<size_t, 3> video{2, 3, 5};
    const size_t i = static_cast<size_t>(card);
    engine::SceneObject& box = addImage(dialog, names[i], "Sprites/Panel_Medium", {916, 816}).object();
    addCaption(box, "Title", titles[i], 64, {800, 90}, {0, 300, 0}, kInk).setBold(true);
    noTaps(addImage(box, "Coin", coin(card), {150, 150}, {0, 170, 0}));
    view._money[i] = &addAmount(box, "_money" + std::to_string(i), {0, 40, 0});
    // Amount, balance, the bar's sentence and the bar stacked with a gap between each.
    engine::Text& balance = addLabel(box, "Balance", "", 34, {600, 44}, {0, -50, 0}, kInk);
    (card == 0 ? view._usdText : card == 1 ? view._amazonText : view._btcText) = &balance;
    // The cast relies on CurrencyType counting its currencies from 0 in card order; reordering
    // that enum would give a card another currency's bar.
    buildBar(box, static_cast<RecvieBar::CurrencyType>(card));
    view._redeemBtn[direct[i]] = &addButton(box, "_redeemBtn" + std::to_string(direct[i]), "Sprites/Button_Green",
                                            "Claim", {360, 120}, {0, -260, 0}, {});
    // Has the same position and size as the plain claim button, so just one of the pair can
    // usefully be shown at a time.
    view._redeemBtn[video[i]] = &addButton(box, "_redeemBtn" + std::to_string(video[i]), "Sprites/Button_Green",
                                           "Claim (video)", {360, 120}, {0, -260, 0}, {});
    view._colseBtn[i] = &addButton(box, "_colseBtn" + std::to_string(i), "Sprites/Icon_Close", "", {90, 90}, {390, 340, 0}, {});
    // Bitcoin gets no bonus button. Since the cards are built in order, _allBtn[0] belongs to
    // PayPal and _allBtn[1] to Amazon, matching the two amounts on the bonus card.
    if (card < 2)
        view._allBtn.push_back(&addButton(box, "_allBtn" + std::to_string(card), "Sprites/Button_Blue", "Bonus (video)",
                                          {300, 100}, {0, -380, 0}, {}));
    box.setActive(false);
    (card == 0 ? view._payPalReceive : card == 1 ? view._AmazonReceive : view._btcReceive) = &box;
}

// The two amounts share one spot, and so do the two claim buttons, so one of each is meant to be
// visible. A coin sits 150 above its amount at 20, which puts it at 170, the height of the coins
// on the currency cards.
void buildBonusCard(engine::SceneObject& dialog, ReceiveView& view) {
    engine::SceneObject& box = addImage(dialog, "_allUI", "Sprites/Panel_Medium", {916, 816}).object();
    addCaption(box, "Title", "Bonus", 64, {800, 90}, {0, 300, 0}, kInk).setBold(true);
    for (int i = 0; i < 2; ++i) {
        // Each amount carries its currency's coin, so the card shows the coin of what it pays.
        engine::Text& amount = addAmount(box, "_allPPText" + std::to_string(i), {0, 20, 0});
        noTaps(addImage(amount.object(), "Coin", coin(i), {150, 150}, {0, 150, 0}));
        view._allPPText[static_cast<size_t>(i)] = &amount;
    }
    view._allRedeemBtn[0] = &addButton(box, "_allRedeemBtn0", "Sprites/Button_Green", "Claim", {360, 120}, {0, -220, 0}, {});
    view._allRedeemBtn[1] = &addButton(box, "_allRedeemBtn1", "Sprites/Button_Green", "Claim (video)", {360, 120},
                                       {0, -220, 0}, {});
    box.setActive(false);
    view._allUI = &box;
}

void buildReceiveView(engine::SceneObject& layer, CashOutManager& manager, CashOutInstance& facade) {
    engine::SceneObject& dialog = addScreenCover(layer, "ReceiveView", {0, 0, 0, 0.6f}, true);
    asPage(dialog);
    auto& view = dialog.addComponent<ReceiveView>();
    // Centred at y 170, behind the place where the cards put their coins.
    engine::Image& light = addImage(dialog, "_light", "Sprites/Rays", {1000, 1000}, {0, 170, 0});
    noTaps(light);
    light.setColor({1, 1, 1, 0.6f});
    view._light = &light.object();
    light.object().addComponent<CurrencyLight>()._isScale = true;
    for (int card = 0; card < 3; ++card) buildCard(dialog, view, card);
    buildBonusCard(dialog, view);
    // The three currency cards are listed here; the bonus card builds no close button of its own.
    closeWithBack(dialog, {view._colseBtn[0].get(), view._colseBtn[1].get(), view._colseBtn[2].get()});
    // The targets are the wallet pills themselves, not fixed coordinates, so moving the row needs
    // no change here.
    for (size_t i = 0; i < 3; ++i) view.MovePos[i] = facade.Icons[i];
    for (int i = 0; i < 5; ++i) view.Ribbons.push_back("Sprites/Confetti_" + std::to_string(i));
    dialog.setActive(false);
    manager._RecvieView = &view;
}

// The note is 150 high and centred at 1060, so its lower edge is at 985, 25 above the canvas edge
// at 960. A larger note has to start higher to remain out of sight.
void buildFlyCash(engine::SceneObject& layer, CashOutManager& manager) {
    // It rests just above the top edge, clear of the HUD's buttons, and drifts down into view.
    engine::Button& note = addButton(layer, "CurrencyFlyCash", "Sprites/Coin", "", {150, 150}, {-400, 1060, 0}, {});
    auto& fly = note.object().addComponent<CurrencyFlyCash>();
    fly._flyCashBtn = &note;
    note.object().setActive(false);  // shown once cash-out is on
    manager._flyCash = &note.object();
}

// The hand's height is taken from kWalletY, so it follows the row: 520 - 110 = 410. Being 160 high
// it reaches up to 490, just touching the first pill, whose lower edge is at 482.
void buildGuide(engine::SceneObject& layer, CashOutManager& manager) {
    engine::SceneObject& mask = addScreenCover(layer, "Mask", {0, 0, 0, 0.45f}, false);
    mask.setActive(false);
    manager.Mask = &mask;
    engine::Image& hand = addImage(layer, "NewGuide", "Sprites/Hand", {130, 160}, {-300, kWalletY - 110, 0});
    // The hand overlaps the pill it points at, and must not swallow the tap it asks for.
    noTaps(hand);
    hand.object().setActive(false);
    manager.NewGuide = &hand.object();
}

}  // namespace

void buildCashOutLayer(engine::SceneObject& root) {
    engine::SceneObject& layer = root.createChild("CashOutManager");
    layer.stretchToParent();
    // The layer outlives the scene that built it, so it re-localizes its own captions.
    layer.addComponent<ToolUtil::LanguageTool>();
    // Both components come before the builders, which write into their fields.
    auto& facade = layer.addComponent<CashOutInstance>();
    auto& manager = layer.addComponent<CashOutManager>();
    buildWallet(layer, manager, facade);
    buildEngagementPanels(layer, manager);
    buildFeaturePanels(layer, manager);
    engine::SceneObject& chips = layer.createChild("CashOutSmallView");
    chips.stretchToParent();
    chips.addComponent<CashOutSmallView>();
    buildFlyCash(layer, manager);
    buildWalletPages(layer, manager);
    buildReceiveView(layer, manager, facade);
    buildGuide(layer, manager);
}

// The track runs from -410 to 290 and the claim button from 325 to 435, so the shift of -60 makes
// room for the button on the right.
void buildBtcSlider(engine::SceneObject& parent, float y) {
    engine::SceneObject& holder = parent.createChild("BtcSlider");
    holder.setLocalPosition({0, y, 0});
    engine::Image& track = addImage(holder, "slider", "Sprites/ScoreBar_Bg", {700, 40}, {-60, 0, 0});
    noTaps(track);
    auto& slider = track.object().addComponent<engine::Slider>();
    engine::Image& fill = addImage(track.object(), "Fill", "Sprites/ScoreBar_Fill", {680, 28});
    noTaps(fill);
    slider.setFillImage(&fill);
    slider.setMinValue(0);
    // The last gift level is the full bar, so GiftLevel must be ascending and end above zero; the
    // same value divides the icon positions below.
    slider.setMaxValue(static_cast<float>(BtcSlider::GiftLevel.back()));
    engine::SceneObject& icons = track.object().createChild("Icon");
    for (int level : BtcSlider::GiftLevel) {
        // Maps a level onto the 680-wide fill: level 0 lands at -340, half the last level at 0 and
        // the last level at 340. A coin therefore marks where the fill ends when the slider
        // reaches its level.
        const float x = -340 + 680 * static_cast<float>(level) / static_cast<float>(BtcSlider::GiftLevel.back());
        noTaps(addImage(icons, "BT" + std::to_string(level), coin(2), {56, 56}, {x, 0, 0}));
    }
    engine::Button& claim = addButton(holder, "Reward_Btn", "Sprites/Button_Round_Orange", "", {110, 110}, {380, 0, 0}, {});
    noTaps(addImage(claim.object(), "Icon", coin(2), {70, 70}));
    auto& gifts = holder.addComponent<BtcSlider>();
    gifts.slider = &slider;
    gifts.Reward_Btn = &claim;
}

}  // namespace scenes
