// Layout of the chest, marquee, rain and diamond panels and their feature buttons on the 1080 × 1920 canvas: positions from the centre, y up.
#include "scenes/engagement/FeaturePanels.h"

#include <array>
#include <string>

#include "cashout/CashOutFormCount.h"
#include "cashout/CashOutInstance.h"
#include "cashout/CashOutManager.h"
#include "cashout/redeem/CurrencyCashView.h"
#include "engagement/chest/CashOutChestBtn.h"
#include "engagement/chest/CashOutReasureChestBtn.h"
#include "engagement/chest/ReasureChest.h"
#include "engagement/chest/ReasureChestMrg.h"
#include "engagement/common/CashOutEnabledHook.h"
#include "engagement/diamond/CashOutDiamondBtn.h"
#include "engagement/diamond/CashOutDiamondView.h"
#include "engagement/diamond/CashOutRibbon.h"
#include "engagement/marquee/CashOutAwardMarquee.h"
#include "engagement/marquee/CashOutAwardMarqueeBtn.h"
#include "engagement/rain/CashOutAwardRainBtn.h"
#include "engagement/rain/CashOutAwardRainView.h"
#include "engine/runtime/FrameDemand.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/cashout/WalletPages.h"
#include "scenes/common/Palette.h"
#include "scenes/common/Widgets.h"
#include "scenes/game/HudPanels.h"
#include "services/localization/LanguageMgr.h"

namespace scenes {

namespace {

using namespace Voltrel::CashOut;
using namespace Voltrel::Engagement;


// Cards count from 0 but the image keys count from 1, so coin(0) asks for "P1/Coin" and coin(2)
// for "P3/Coin". The result goes straight into widgets as a sprite name.
std::string coin(int card) { return ToolUtil::LanguageMgr::GetImg("P" + std::to_string(card + 1) + "/Coin"); }

// Adds an image that lets taps pass, for decoration laid over or inside something tappable. With
// addImage alone, an icon on a button could take the tap meant for that button.
engine::Image& picture(engine::SceneObject& parent, std::string name, std::string sprite, engine::Vec2 size,
                       engine::Vec3 at = {}) {
    engine::Image& image = addImage(parent, std::move(name), std::move(sprite), size, at);
    image.setCatchesTaps(false);
    return image;
}

// A dimmed pop-up with a card, its title and a close button; returns the card.
engine::SceneObject& popUp(engine::SceneObject& panel, ToolUtil::UITemplate& shell, const char* title, engine::Vec2 size) {
    // The shell is the panel's own component: its _all and _colseBtn are filled here, so the
    // callers don't set them. Positions follow from the size: for {940, 1200} the title is 740
    // wide at y 510 and the close button sits at {410, 540}. The button gets an empty handler, so
    // closing is left to whoever holds _colseBtn.
    engine::SceneObject& card = addImage(panel, "_all", "Sprites/Panel_Large", size).object();
    addCaption(card, "Title", title, 60, {size.x - 200, 90}, {0, size.y / 2 - 90, 0}, kInk).setBold(true);
    engine::Button& close = addButton(card, "_colseBtn", "Sprites/Icon_Close", "", {90, 90},
                                      {size.x / 2 - 60, size.y / 2 - 60, 0}, {});
    closeWithBack(panel, &close);
    shell._all = &card;
    shell._colseBtn = &close;
    return card;
}

// Lays out four chests in a two by two grid and links each one to the ReasureChestMrg on the
// panel. The slots, the states and the i % 2 test must keep the same order. For i = 2 the chest is
// bottom left with BoxPP2 and USD; for i = 3 it is bottom right with BoxAM2 and Amazon.
void buildChests(engine::SceneObject& layer, CashOutManager& manager, CashOutInstance& facade) {
    engine::SceneObject& panel = addScreenCover(layer, "ReasureChestMrg", kDim, true);
    auto& games = panel.addComponent<ReasureChestMrg>();
    addCaption(panel, "Title", "Pick a chest", 64, {800, 90}, {0, 560, 0}, kGold).setBold(true);
    const std::array<engine::Vec3, 4> slots{{{-220, 200, 0}, {220, 200, 0}, {-220, -200, 0}, {220, -200, 0}}};
    const std::array<CurrencyState, 4> states{CurrencyState::BoxPP1, CurrencyState::BoxAM1, CurrencyState::BoxPP2,
                                              CurrencyState::BoxAM2};
    for (size_t i = 0; i < slots.size(); ++i) {
        engine::Button& box = addButton(panel, "_reasureChests" + std::to_string(i), "Sprites/GoldBox_Open", "",
                                        {300, 300}, slots[i], {});
        auto& chest = box.object().addComponent<ReasureChest>();
        chest._state = states[i];
        chest._type = i % 2 == 0 ? CurrencyType::USD : CurrencyType::Amazon;
        // MovePos and Coin are parallel: entry 0 of each belongs together, and so does entry 1.
        // Icons is read while building, so the facade must have its icons before this runs.
        chest.MovePos = {facade.Icons[0], facade.Icons[1]};
        chest.Coin = {coin(0), coin(1)};
        chest._reasureChestBtn = &box;
        // The button itself wears the open box. The label is added next and the closed box last,
        // at the same 300 × 300 size, so the closed picture covers both the open box and the
        // amount. Adding the label after it would show the amount on a closed chest.
        engine::Text& amount = addLabel(box.object(), "_moneyText", "0.00", 64, {280, 90}, {0, -20, 0}, kGold);
        amount.setBold(true);
        chest._moneyText = &amount;
        chest._reasureChestImg = &picture(box.object(), "_reasureChestImg", "Sprites/GoldBox", {300, 300}).object();
        // The index here is the slot index, so the manager's list runs top left, top right, bottom
        // left, bottom right.
        games._reasureChests[i] = &chest;
    }
    engine::Button& close = addButton(panel, "_closeBtn", "Sprites/Button_Grey", "Close", {360, 120}, {0, -560, 0}, {});
    closeWithBack(panel, &close);
    games._closeBtn = &close;
    games._startpos = {0, -700, 0};
    panel.setActive(false);
    manager._cash = &panel;
}

// The lambda runs for each row made from the template and captures nothing, so it can outlive this
// call. Across the 760 wide row, Name spans -340 to 100, Count 110 to 270 and the star 285 to 355;
// widening one means moving its neighbour.
engine::Template taskRow() {
    return {"_task", [](engine::SceneObject& row) {
                row.setSize({760, 120});
                row.addComponent<engine::Image>("Sprites/Panel_Inset").setCatchesTaps(false);
                addLabel(row, "Name", "", 40, {440, 60}, {-120, 0, 0}, kInk);
                addLabel(row, "Count", "", 40, {160, 60}, {190, 0, 0}, kInk);
                // The star hangs under a holder that stays active, so the tick can be switched on
                // its own while "Done" keeps its place in the row.
                engine::SceneObject& holder = row.createChild("Done");
                holder.setLocalPosition({320, 0, 0});
                picture(holder, "Check", "Sprites/Star", {70, 70}).object().setActive(false);
            }};
}

engine::Template notice() {
    return {"_tipsUI", [](engine::SceneObject& tip) {
                tip.setSize({760, 70});
                tip.addComponent<engine::Image>("Sprites/Hud_Pill").setCatchesTaps(false);
                addLabel(tip, "Text", "", 32, {720, 60});
            }};
}

// Builds the challenge card and gives the marquee pointers to the parts it updates. No task rows
// are made here: the marquee receives an empty parent and a row template instead.
void buildMarquee(engine::SceneObject& layer, CashOutManager& manager, CashOutEnabledHook& hook) {
    engine::SceneObject& panel = addScreenCover(layer, "CashOutAwardMarquee", kDim, true);
    auto& marquee = panel.addComponent<CashOutAwardMarquee>();
    engine::SceneObject& card = popUp(panel, marquee, "3-Day Bitcoin Challenge", {940, 1200});
    picture(card, "Coin", coin(2), {140, 140}, {-250, 380, 0});
    marquee._btcText = &addLabel(card, "_btcText", "0", 52, {500, 70}, {90, 400, 0}, kGold);
    marquee._usdText = &addLabel(card, "_usdText", "", 36, {500, 56}, {90, 340, 0}, kInk);
    // Days sit 260 apart from -260: day 0 at -260, day 1 at 0, day 2 at 260. The start value
    // centres exactly three days, so another kDays needs another start value. The printed number
    // is day + 1.
    for (int day = 0; day < CashOutAwardMarquee::kDays; ++day) {
        const float x = -260 + 260 * static_cast<float>(day);
        engine::SceneObject& slot = picture(card, "Day" + std::to_string(day), "Sprites/Star_Empty", {90, 90}, {x, 220, 0}).object();
        addLabel(slot, "Text", std::to_string(day + 1), 40, {80, 60}, {0, 0, 0}, kInk);
        // The full star has the size of the empty one and is added after the number, so while
        // visible it hides both. Markers are appended in day order, which makes the index in
        // _indexImg the day itself.
        engine::Image& marker = picture(slot, "_indexImg" + std::to_string(day), "Sprites/Star", {90, 90});
        marquee._indexImg.emplace_back(&marker.object());
    }
    engine::SceneObject& rows = card.createChild("Tasks");
    rows.setLocalPosition({0, -60, 0});
    marquee._taskParent = &rows;
    marquee._task = taskRow();
    marquee._withdrawBtn = &addButton(card, "_withdrawBtn", "Sprites/Button_Green", "Withdraw", {400, 130}, {0, -480, 0}, {});
    marquee._tipsUI = notice();
    panel.setActive(false);
    manager._awardMarquee = &panel;
    // Init is queued on the hook rather than called during layout. The callback holds a Ref and
    // tests it, because the panel may be gone by the time the hook runs its list.
    hook.Inits.push_back([ref = engine::Ref<CashOutAwardMarquee>(&marquee)] {
        if (ref) ref->Init();
    });
}

// Unlike the pop-ups, this view has no card and no close button, just a light tint and a large
// count, so closeWithBack gets nullptr in place of a button.
void buildRain(engine::SceneObject& layer, CashOutManager& manager) {
    engine::SceneObject& view = addScreenCover(layer, "CashOutAwardRainView", {0, 0, 0, 0.35f}, true);
    asPage(view);
    auto& rain = view.addComponent<CashOutAwardRainView>();
    view.addComponent<engine::AnimatesEveryFrame>();
    engine::Text& count = addLabel(view, "_reciprocal", "3", 220, {600, 300}, {0, 200, 0}, kGold);
    count.setBold(true);
    rain._reciprocal = &count;
    closeWithBack(view, nullptr);  // the rain ends by itself
    view.setActive(false);
    manager._awardRainView = &view;
}

// The diamond exchange's own account form: its Save sends the offer's redeem request.
CurrencyCashView& buildRedeemForm(engine::SceneObject& layer) {
    // This is a separate instance of the wallet's form, and its own name keeps it distinct in the
    // scene tree. The counter below is added only if buildCashView didn't already attach one, so
    // the form never gets a second from here.
    CurrencyCashView& form = buildCashView(layer);
    form.object().setName("DiamondCashView");
    if (!form.object().component<CashOutFormCount>()) form.object().addComponent<CashOutFormCount>();
    return form;
}

// Stacks two offers on one card and stores the parts of each under the same index in the view's
// arrays: 0 is the 1-day offer, 1 the 7-day offer. Offer 0 is centred at y 220 and offer 1 at
// -260; at 440 high they leave a gap of 40.
void buildDiamonds(engine::SceneObject& layer, CashOutManager& manager, CashOutEnabledHook& hook) {
    engine::SceneObject& panel = addScreenCover(layer, "CashOutDiamondView", kDim, true);
    auto& view = panel.addComponent<CashOutDiamondView>();
    engine::SceneObject& card = popUp(panel, view, "Diamond Exchange", {940, 1200});
    for (size_t i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        engine::SceneObject& offer = picture(card, "Offer" + n, "Sprites/Panel_Inset", {820, 440},
                                             {0, 220 - 480 * static_cast<float>(i), 0}).object();
        // The rays share their centre with the diamond and are added first, so they shine from
        // behind it.
        engine::Image& light = picture(offer, "CashOutRibbon" + n, "Sprites/Rays", {260, 260}, {-270, 40, 0});
        light.setColor({1, 1, 1, 0.5f});
        light.object().addComponent<CashOutRibbon>();
        light.object().addComponent<engine::AnimatesEveryFrame>();
        picture(offer, "Prize", "Sprites/Diamond", {150, 150}, {-270, 40, 0});
        addCaption(offer, "Title", i == 0 ? "1-day offer" : "7-day offer", 44, {460, 60}, {120, 160, 0}, kInk).setBold(true);
        // Both time labels occupy the same spot and the second starts hidden. Code that shows one
        // must hide the other, or the texts overlap.
        view._timeText[i] = &addLabel(offer, "_timeText" + n, "", 32, {460, 50}, {120, 100, 0}, kInk);
        view._timeText2[i] = &addLabel(offer, "_timeText2" + n, "", 32, {460, 50}, {120, 100, 0}, kInk);
        view._timeText2[i]->object().setActive(false);
        engine::Image& track = picture(offer, "Track" + n, "Sprites/ScoreBar_Bg", {460, 44}, {120, 30, 0});
        // The fill is a child of its track and 20 narrower and 14 lower, which leaves a rim of 10
        // at the sides and 7 above and below. The 0.3 is just a starting amount.
        engine::Image& fill = picture(track.object(), "_progress" + n, "Sprites/ScoreBar_Fill", {440, 30});
        fill.setFillAmount(0.3f);
        view._progress[i] = &fill;
        view._targetText[i] = &addLabel(offer, "_targetText" + n, "0/0", 36, {460, 50}, {120, -30, 0}, kInk);
        view._redeemBtn[i] = &addButton(offer, "_redeemBtn" + n, "Sprites/Button_Green", "Redeem", {300, 110}, {120, -130, 0}, {});
    }
    // The form is a child of the layer, not of this panel, so hiding the exchange does not hide
    // the form with it. It is also created after the panel and therefore lies above it.
    view._currencyCashView = &buildRedeemForm(layer);
    panel.setActive(false);
    manager._diamondView = &panel;
    hook.Inits.push_back([ref = engine::Ref<CashOutDiamondView>(&view)] {
        if (ref) ref->Init();
    });
}

// Makes a round button with an icon and puts the Feature component on the button's own object. The
// button gets no tap handler here, so the component has to supply the reaction. The child name
// "Icon" matters: the chest entry looks it up.
template <class Feature>
Feature& featureButton(engine::SceneObject& canvas, std::string name, std::string sprite, engine::Vec3 at) {
    engine::Button& button = addButton(canvas, std::move(name), "Sprites/Button_Round_Orange", "", {64, 64}, at, {});
    picture(button.object(), "Icon", std::move(sprite), {44, 44});
    return button.object().addComponent<Feature>();
}

}  // namespace

// The layer must already carry a CashOutInstance, since the chests take their icon places from it.
// The hook is added before the panels because the marquee and the diamond view each queue their
// Init on it; the chests and the rain don't use it.
void buildFeaturePanels(engine::SceneObject& layer, CashOutManager& manager) {
    auto& hook = layer.addComponent<CashOutEnabledHook>();
    CashOutInstance& facade = *layer.component<CashOutInstance>();
    buildChests(layer, manager, facade);
    buildMarquee(layer, manager, hook);
    buildRain(layer, manager);
    buildDiamonds(layer, manager, hook);
}

// Places five 64 wide buttons in one row, 150 apart from x -300 to 300, which leaves 86 between
// neighbours. Only the chest entry needs more parts than its icon, so it alone is wired further.
void buildFeatureButtons(engine::SceneObject& canvas) {
    // Between the board's lower edge and the booster badges, clear of the sign-in and phone entries in the corners.
    constexpr float y = -652;
    auto& chest = featureButton<CashOutChestBtn>(canvas, "CashOutChestBtn", "Sprites/GiftBox_Closed", {-300, y, 0});
    // This finds the child that featureButton has just created by its name; renaming "Icon" there
    // would break the link.
    chest._chest = chest.object().findChild("Icon");
    engine::SceneObject& time = chest.object();
    chest._filled = &picture(time, "_filled", "Sprites/ScoreBar_Fill", {60, 8}, {0, 28, 0});
    chest._countDownText = &addLabel(time, "_countDownText", "20s", 22, {64, 26}, {0, -20, 0});
    featureButton<CashOutReasureChestBtn>(canvas, "CashOutReasureChestBtn", "Sprites/GoldBox", {-150, y, 0});
    featureButton<CashOutAwardRainBtn>(canvas, "CashOutAwardRainBtn", coin(1), {0, y, 0});
    featureButton<CashOutDiamondBtn>(canvas, "CashOutDiamondBtn", "Sprites/Diamond", {150, y, 0});
    // The same coin(2) picture heads the marquee's card, so the button and the panel it belongs to
    // show one coin.
    featureButton<CashOutAwardMarqueeBtn>(canvas, "CashOutAwardMarqueeBtn", coin(2), {300, y, 0});
}

}  // namespace scenes
