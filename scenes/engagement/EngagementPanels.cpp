// The engagement panels on the 1080 × 1920 canvas: positions from the canvas centre, y up.
#include "scenes/engagement/EngagementPanels.h"

#include <array>
#include <cmath>
#include <string>

#include "cashout/CashOutManager.h"
#include "cashout/redeem/CurrencyCashView.h"
#include "engagement/common/CashOutSwitch.h"
#include "engagement/dailytask/CashoutTaskView.h"
#include "engagement/dailytask/Dailytask.h"
#include "engagement/phone/Iphone12Panel.h"
#include "engagement/phone/Iphone12View.h"
#include "engagement/sign/OnlineOften.h"
#include "engagement/sign/SignView.h"
#include "engagement/wheel/PieceClaim.h"
#include "engagement/wheel/PrizeWheel.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "scenes/cashout/WalletPages.h"
#include "scenes/common/Palette.h"
#include "scenes/common/Widgets.h"
#include "scenes/game/HudPanels.h"
#include "services/localization/LanguageMgr.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"

namespace scenes {

namespace {

using namespace Voltrel::Engagement;

// The feature buttons stand in the bottom corners, above the restart and back buttons and clear of the board.
constexpr engine::Vec3 kSignEntry{-420, -690, 0};
// Mirrors the sign-in entry across the canvas. A 110-wide button here covers x 365 to 475, inside
// the half width of 540. The position is used within the phone view, so it counts from the canvas
// centre only while that view is stretched over a parent that fills the canvas.
constexpr engine::Vec3 kPhoneEntry{420, -690, 0};
// The daily task entry sits right of the game's score bar.
constexpr engine::Vec3 kDailyEntry{480, 630, 0};

// Currencies count from zero in code but from one in the image keys: currency 0 asks for "P1/Coin"
// and currency 1 for "P2/Coin".
std::string coin(int currency) { return ToolUtil::LanguageMgr::GetImg("P" + std::to_string(currency + 1) + "/Coin"); }

// An image for decoration. Taps are turned off because these pictures often lie on top of a
// button, as icons, coins and markers do, and must not take the tap meant for it.
engine::Image& picture(engine::SceneObject& parent, std::string name, std::string sprite, engine::Vec2 size,
                       engine::Vec3 at = {}) {
    engine::Image& image = addImage(parent, std::move(name), std::move(sprite), size, at);
    image.setCatchesTaps(false);
    return image;
}

// A bar that grows from its left end: the panel sets its width.
engine::SceneObject& leftBar(engine::SceneObject& parent, std::string name, float x, float width) {
    engine::Image& bar = picture(parent, std::move(name), "Sprites/ScoreBar_Fill", {width, Iphone12Panel::kBarHeight}, {x, 0, 0});
    // With the pivot on the left edge, `x` names the bar's left end, not its centre. Callers
    // therefore pass the track's centre minus half its width: a track of 0.6 bar widths centred at
    // 20 gives 20 minus 0.3 bar widths.
    bar.object().rect().pivot = {0, 0.5f};
    return bar.object();
}

engine::Button& roundButton(engine::SceneObject& parent, std::string name, const char* sprite, std::string icon,
                            engine::Vec3 at, float size, std::function<void()> onClick) {
    // The empty caption keeps `addButton` from making a "Text" child, so the icon alone fills the
    // face. It takes 65% of the button: 71.5 on a button of 110. An empty `onClick` leaves the
    // button without a listener, for the owning component to add its own.
    engine::Button& button = addButton(parent, std::move(name), sprite, "", {size, size}, at, std::move(onClick));
    picture(button.object(), "Icon", std::move(icon), {size * 0.65f, size * 0.65f});
    return button;
}

std::function<void()> send(Voltrel::MessageName message) {
    return [message] { Voltrel::MessageCenter::DispatchMessage(message); };
}

std::function<void()> show(engine::SceneObject& panel) {
    // The closure holds a reference, not a bare pointer, and tests it at the moment of the tap, so
    // a button that outlives its panel does nothing. It is the counterpart of `hideOnClick`.
    return [ref = engine::Ref<engine::SceneObject>(&panel)] {
        if (ref) ref->setActive(true);
    };
}

// --- sign-in ---

void buildSignDays(engine::SceneObject& box, SignView& view) {
    addCaption(box, "Title", "Daily Sign-in", 64, {800, 90}, {0, 640, 0}, kInk).setBold(true);
    view._signImgs = {"Sprites/Button_Green", "Sprites/Button_Grey"};
    for (int i = 0; i < SignView::kDays; ++i) {
        // The first four days stand at x -330, -110, 110 and 330. Later ones start a second row at
        // -220, so days five to seven land at -220, 0 and 220, centred under the four. An eighth
        // day would fall at 440 and push that row off centre.
        const float x = i < 4 ? -330.f + 220.f * static_cast<float>(i) : -220.f + 220.f * static_cast<float>(i - 4);
        const float y = i < 4 ? 440.f : 220.f;
        engine::Button& day = addButton(box, "_signBtns" + std::to_string(i), "Sprites/Button_Blue", "", {190, 190}, {x, y, 0}, {});
        // The day buttons start out disabled and get no listener here. The view receives each one
        // together with its lock picture under the same index, so the two arrays must stay in
        // step.
        day.setInteractable(false);
        // The caption is added by hand because `addButton` would centre it over the whole face,
        // where the coin goes. It keeps the usual child name "Text", and the number counts from
        // one, so index 0 shows "Day 1".
        addCaption(day.object(), "Text", "Day *=" + std::to_string(i + 1), 36, {170, 50}, {0, 55, 0});
        picture(day.object(), "Coin", coin(0), {80, 80}, {0, -15, 0});
        engine::Image& lock = picture(day.object(), "_locks" + std::to_string(i), "Sprites/Star", {90, 90}, {55, -55, 0});
        lock.object().setActive(false);
        view._signBtns[static_cast<size_t>(i)] = &day;
        view._locks[static_cast<size_t>(i)] = &lock.object();
    }
    view._claimBtn = &addButton(box, "_claimBtn", "Sprites/Button_Green", "Claim", {340, 120}, {-190, 60, 0}, {});
    view._claimADBtn = &addButton(box, "_claimADBtn", "Sprites/Button_Orange", "Watch a video", {340, 120}, {190, 60, 0}, {});
}

void buildOnlineTrack(engine::SceneObject& box, SignView& view) {
    addCaption(box, "OnlineTitle", "Online Reward", 56, {800, 80}, {0, -80, 0}, kInk).setBold(true);
    engine::Image& track = picture(box, "Track", "Sprites/ScoreBar_Bg", {760, 44}, {0, -200, 0});
    engine::Image& fill = picture(track.object(), "_barImg", "Sprites/ScoreBar_Fill", {740, 30});
    fill.setFillAmount(0);
    view._barImg = &fill;
    for (int k = 0; k < SignView::kOnlineRewards; ++k) {
        engine::Image& icon = picture(track.object(), "_amImg" + std::to_string(k), coin(1), {70, 70},
                                      {-370.f + 185.f * static_cast<float>(k + 1), 0, 0});
        // Icons start dimmed to 40% brightness, matching a bar that starts with a fill amount of
        // zero.
        icon.setColor({0.4f, 0.4f, 0.4f, 1});
        view._amImg[static_cast<size_t>(k)] = &icon.object();
    }
    view._orderText = &addLabel(box, "_orderText", "", 44, {400, 60}, {0, -270, 0}, kInk);
    view._amClaimBtn = &addButton(box, "_amClaimBtn", "Sprites/Button_Green", "Claim", {340, 120}, {0, -390, 0}, {});
    view._amClaimBtn->object().setActive(false);
}

engine::SceneObject& buildSignView(engine::SceneObject& layer, Voltrel::CashOut::CashOutManager& manager, OnlineOften& online) {
    engine::SceneObject& panel = addScreenCover(layer, "SignView", kDim, true);
    auto& view = panel.addComponent<SignView>();
    engine::SceneObject& box = addImage(panel, "_all", "Sprites/Panel_Large", {980, 1460}).object();
    view._all = &box;
    view._colseBtn = &addButton(box, "_colseBtn", "Sprites/Icon_Close", "", {90, 90}, {430, 680, 0}, {});
    // `closeWithBack` skips a null button, and the back key would then be swallowed without
    // closing anything. The close button must therefore be stored in the view before this line
    // reads it.
    closeWithBack(panel, view._colseBtn.get());
    buildSignDays(box, view);
    buildOnlineTrack(box, view);
    view._onlineOften = &online;
    // The panel is hidden once its parts are wired. The manager keeps it for showing later, and
    // the caller gets it back to attach the entry button, which does not exist yet.
    panel.setActive(false);
    manager._signView = &panel;
    return panel;
}

// --- phone prize ---

void buildBalance(engine::SceneObject& content, Iphone12Panel& panel) {
    engine::SceneObject& row = content.createChild("Balance");
    row.setLocalPosition({0, 600, 0});
    picture(row, "Piece", "Sprites/Star", {80, 80}, {-440, 0, 0});
    panel._puzzleAmountText = &addLabel(row, "_puzzleAmountText", "0.00", 44, {160, 60}, {-320, 0, 0}, kInk);
    picture(row, "Track", "Sprites/ScoreBar_Bg", {Iphone12Panel::kBarWidth * 0.6f, 50}, {20, 0, 0});
    panel._fillImg = &leftBar(row, "_fillImg", 20 - Iphone12Panel::kBarWidth * 0.3f, 0);
    // The horizontal scale matches the track's 0.6 bar widths, so the fill's width can be set on
    // the full `kBarWidth` scale: a full `kBarWidth` is drawn exactly as long as the track, and
    // half of it reaches the middle. The scale and the track's factor must change together.
    panel._fillImg->setLocalScale({0.6f, 0.8f, 1});
    panel._fillText = &addLabel(row, "_fillText", "0.00/0", 34, {400, 50}, {20, 0, 0});
    panel._acquireBtn = &addButton(row, "_acquireBtn", "Sprites/Button_Green", "Redeem", {200, 90}, {380, 0, 0}, {});
}

void buildDelivery(engine::SceneObject& content, Iphone12Panel& panel) {
    engine::SceneObject& box = picture(content, "_orderDeliveryTime", "Sprites/Panel_Inset", {900, 150}, {0, 470, 0}).object();
    addCaption(box, "Title", "Order Delivery Time:", 36, {420, 50}, {-220, 40, 0}, kInk);
    panel._orderText = &addLabel(box, "_orderText", "", 40, {300, 50}, {250, 40, 0}, kInk);
    picture(box, "Track", "Sprites/ScoreBar_Bg", {Iphone12Panel::kBarWidth * 0.8f, 40}, {-60, -30, 0});
    panel._orderTask = &leftBar(box, "_orderTask", -60 - Iphone12Panel::kBarWidth * 0.4f, 0);
    // The same pairing as in the balance row, with 0.8 for both the track and the fill. The left
    // end is worked out from this track's own centre at -60.
    panel._orderTask->setLocalScale({0.8f, 0.5f, 1});
    panel._adText = &addLabel(box, "_adText", "0/0", 30, {300, 40}, {-60, -30, 0});
    panel._targetADText = &addLabel(box, "_targetADText", "0", 36, {100, 50}, {380, -30, 0}, kInk);
    // The title, time, bar and counts are children of this box, so switching the one object shows
    // or hides the delivery block as a whole.
    box.setActive(false);
    panel._orderDeliveryTime = &box;
}

void buildWheel(engine::SceneObject& content, PrizeWheel& wheel) {
    engine::SceneObject& holder = content.createChild("SpinWheel");
    holder.setLocalPosition({0, 80, 0});
    addCaption(holder, "Title", "Lucky Wheel", 40, {260, 60}, {-350, 250, 0}, kInk).setBold(true);
    engine::SceneObject& disc = picture(holder, "Wheel", "Sprites/Button_Round_Grey", {470, 470}).object();
    wheel.Wheel = &disc;
    // Sector of light step s sits at 90° − 45°·s, so turning the disc 45° per step brings it under the pointer.
    for (int s = 0; s < PrizeWheel::kSectors; ++s) {
        // Two numberings meet here. The loop walks the light steps around the disc and decides
        // where an item stands, while `kStepSector` gives the sector number that names it, picks
        // its icon and indexes `spinItems`. The table must hit each sector exactly once, or one
        // slot is overwritten and another stays unset.
        const int sector = PrizeWheel::kStepSector[static_cast<size_t>(s)];
        // Converted to radians for the sine and cosine. Step 0 gives 90°, so its item stands at
        // (0, 170), right under the pointer. Step 2 gives 0° and (170, 0), and two turns of 45°
        // carry it to the top.
        const float angle = (90.f - PrizeWheel::kStepDegrees * static_cast<float>(s)) * 3.14159265f / 180.f;
        engine::Image& item = picture(disc, "spinItems" + std::to_string(sector), "Sprites/Panel_Inset", {110, 110},
                                      {170 * std::cos(angle), 170 * std::sin(angle), 0});
        // The two 90s cancel out and leave -45° per step. Each item's upper edge then faces away
        // from the hub, so an item stands upright once its step has been turned to the top: step 2
        // is set at -90° and the disc's 90° brings it back to zero.
        item.object().setLocalRotation(90.f - PrizeWheel::kStepDegrees * static_cast<float>(s) - 90.f);
        // Sectors 0 to 3 show the first currency's coin and the rest show a star. The choice goes
        // by sector number, not by step, so where the coins stand on the disc follows from the
        // step table.
        picture(item.object(), "Icon", sector < 4 ? coin(0) : "Sprites/Star", {80, 80});
        wheel.spinItems[static_cast<size_t>(sector)] = &item;
    }
    // The pointer and the spin button are children of the holder, not of the disc, so they stay
    // still while the disc turns. The disc's rim is at 235, and the pointer, 74 high around 262,
    // reaches from 225 to 299, overlapping the rim by 10.
    picture(holder, "Pointer", "Sprites/Hand", {60, 74}, {0, 262, 0}).object().setLocalRotation(180);
    engine::Button& spin = addButton(holder, "spinBtn", "Sprites/Button_Round_Orange", "", {160, 160}, {}, {});
    wheel.spinBtn = &spin;
    engine::Text& free = addCaption(spin.object(), "spinTextObj", "Free Spin", 34, {150, 90}, {}, {1, 1, 1, 1});
    free.setBold(true);
    wheel.spinTextObj = &free.object();
    // The spin button has two faces in the same place: the free caption, and this group with a
    // caption and an icon. The group is hidden below so that the free face shows first, and the
    // wheel gets both objects so it can swap them.
    engine::SceneObject& video = spin.object().createChild("adObj");
    addCaption(video, "Text", "Spin", 40, {150, 60}, {0, 20, 0}).setBold(true);
    picture(video, "Icon", "Sprites/Icon_Restart", {50, 50}, {0, -35, 0});
    video.setActive(false);
    wheel.adObj = &video;
}

void buildPhoneSign(engine::SceneObject& content, Iphone12Panel& panel) {
    engine::SceneObject& row = content.createChild("PhoneSign");
    row.setLocalPosition({0, -250, 0});
    addCaption(row, "Title", "Sign in", 40, {300, 60}, {-300, 80, 0}, kInk);
    for (int i = 0; i < Iphone12Panel::kSignDays; ++i) {
        // Cells are 90 wide and 100 apart, starting at -440. The seventh covers 115 to 205 and
        // ends just before the button, which begins at 220. An eighth would run under the button.
        const float x = -440.f + 100.f * static_cast<float>(i);
        engine::Image& day = picture(row, "Day" + std::to_string(i), "Sprites/Panel_Inset", {90, 90}, {x, 0, 0});
        addLabel(day.object(), "Text", std::to_string(i + 1), 36, {80, 50}, {0, 0, 0}, kInk);
        engine::Image& mark = picture(day.object(), "iphoneSignItems" + std::to_string(i), "Sprites/Star", {70, 70});
        mark.object().setActive(false);
        panel.iphoneSignItems[static_cast<size_t>(i)] = &mark.object();
    }
    engine::Button& get = addButton(row, "_signBtn", "Sprites/Button_Green", "GET", {240, 100}, {340, 0, 0}, {});
    panel._signBtn = &get;
    // The lookup relies on `addButton` naming its caption child "Text", which it makes only when
    // the caption is not empty. The "GET" above must therefore not become an empty string.
    panel._getText = get.object().findChild("Text")->component<engine::Text>();
}

void buildPhoneTasks(engine::SceneObject& content, Iphone12Panel& panel) {
    for (int i = 0; i < Iphone12Panel::kTasks; ++i) {
        engine::SceneObject& row = content.createChild("Task" + std::to_string(i));
        row.setLocalPosition({0, -400.f - 95.f * static_cast<float>(i), 0});
        engine::Image& track = picture(row, "TaskBar", "Sprites/ScoreBar_Bg", {Iphone12Panel::kBarWidth * 0.8f, 50}, {-130, 0, 0});
        // This bar is a child of the track itself, unlike the balance and delivery bars, which are
        // siblings of theirs. Its left end is therefore counted from the track's centre, without
        // the track's own offset of -130.
        panel.iphoneTasks[static_cast<size_t>(i)] = &leftBar(track.object(), "iphoneTasks" + std::to_string(i),
                                                             -Iphone12Panel::kBarWidth * 0.4f, 0);
        panel.iphoneTasks[static_cast<size_t>(i)]->setLocalScale({0.8f, 0.6f, 1});
        addLabel(track.object(), "Count", "0/0", 30, {300, 40});
        engine::SceneObject& holder = row.createChild("Claim");
        holder.setLocalPosition({330, 0, 0});
        // The panel gets a reference to the button but none to this label or to the "Count" label
        // on the track. They can be told apart only by name and place in the tree, so keep both
        // when the row is rearranged.
        addLabel(holder, "Text", "", 26, {300, 34}, {0, 38, 0}, kInk);
        panel.iphoneTasksBtns[static_cast<size_t>(i)] =
            &addButton(holder, "iphoneTasksBtns" + std::to_string(i), "Sprites/Button_Green", "GET", {200, 60}, {0, -8, 0}, {});
    }
}

void buildClaimPopUp(engine::SceneObject& panelObject, engine::SceneObject& view, Iphone12Panel& panel, PieceClaim& claim) {
    // The pop-up is a child of the phone panel and is added after its box, so it lies in front of
    // the box and disappears with the panel. The claim component sits on the panel object instead,
    // so hiding the pop-up does not switch off the component that drives it.
    engine::SceneObject& popUp = addScreenCover(panelObject, "iphone12AdObj", kDim, true);
    engine::Image& light = picture(popUp, "flashLight", "Sprites/Rays", {900, 900}, {0, 150, 0});
    light.setColor({1, 1, 1, 0.6f});
    claim.flashLight = &light.object();
    engine::SceneObject& box = addImage(popUp, "Box", "Sprites/Panel_Medium", {916, 816}).object();
    addCaption(box, "Title", "iPhone 12 Pro", 60, {800, 90}, {0, 300, 0}, kInk).setBold(true);
    claim.iphone12Trans = &picture(box, "iphone12Trans", "Sprites/Star", {200, 200}, {0, 140, 0}).object();
    claim.increaseText = &addLabel(box, "increaseText", "+0.00", 80, {500, 110}, {0, -10, 0}, kGold);
    claim.increaseText->setBold(true);
    engine::Text& twice = addLabel(box, "multipleObj", "x2", 56, {120, 80}, {230, 20, 0}, {1, 0.3f, 0.3f, 1});
    twice.setBold(true);
    twice.object().setActive(false);
    claim.multipleObj = &twice.object();
    claim.puzzleCountText = &addLabel(box, "puzzleCountText", "0.00", 40, {400, 60}, {0, -100, 0}, kInk);
    claim.noADBtn = &addButton(box, "noADBtn", "Sprites/Button_Green", "Collect", {360, 120}, {0, -230, 0}, {});
    // This button has the same position and size as the collect button, so with both active one
    // covers the other. Both are left active here, and the claim component receives both
    // references.
    claim.watchAdBtn = &addButton(box, "watchAdBtn", "Sprites/Button_Orange", "Watch a video", {360, 120}, {0, -230, 0}, {});
    claim.closeBtn = &addButton(box, "closeBtn", "Sprites/Button_Grey", "No, thanks", {260, 80}, {0, -350, 0}, {});
    closeWithBack(popUp, claim.closeBtn.get());
    popUp.setActive(false);
    claim.iphone12AdObj = &popUp;
    // The balance text gives the object stored as `MovePos`. It is set by `buildBalance`, so that
    // must have run first; otherwise the target stays null.
    claim.MovePos = panel._puzzleAmountText.get() ? &panel._puzzleAmountText->object() : nullptr;
    claim.Img = "Sprites/Star";
    claim.FlyFrom = &view;
}

void buildIphone12View(engine::SceneObject& layer, Voltrel::CashOut::CashOutManager& manager) {
    engine::SceneObject& view = layer.createChild("Iphone12View");
    view.stretchToParent();
    auto& entry = view.addComponent<Iphone12View>();
    entry._iphoneBtn = &roundButton(view, "_iphoneBtn", "Sprites/Button_Round_Blue", "Sprites/Star", kPhoneEntry, 110, {});
    engine::SceneObject& panelObject = addScreenCover(view, "Iphone12Panel", kDim, true);
    // The panel, the wheel and the claim share one object. They are created before the layout so
    // that the builders below can fill in their references, and they are linked to each other only
    // after that.
    auto& panel = panelObject.addComponent<Iphone12Panel>();
    auto& wheel = panelObject.addComponent<PrizeWheel>();
    auto& claim = panelObject.addComponent<PieceClaim>();
    engine::SceneObject& box = addImage(panelObject, "Box", "Sprites/Panel_Large", {1040, 1760}).object();
    // The parts of the page go under this object, not under the box, because the scroll view moves
    // its content as one. That includes the close button, which scrolls away with the page, while
    // the back key still presses it.
    engine::SceneObject& content = box.createChild("Content");
    auto& scroll = box.addComponent<engine::ScrollView>();
    scroll.setContent(&content);
    scroll.setHorizontal(false);
    addCaption(content, "Title", "iPhone 12 Pro", 64, {700, 90}, {0, 760, 0}, kInk).setBold(true);
    panel.backBtn = &addButton(content, "backBtn", "Sprites/Icon_Close", "", {90, 90}, {460, 770, 0}, {});
    closeWithBack(panelObject, panel.backBtn.get());
    buildBalance(content, panel);
    buildDelivery(content, panel);
    buildWheel(content, wheel);
    buildPhoneSign(content, panel);
    buildPhoneTasks(content, panel);
    buildClaimPopUp(panelObject, view, panel, claim);
    wheel.backBtn = panel.backBtn;
    wheel.scrollRect = &scroll;
    wheel._claim = &claim;
    // This takes whatever the manager holds at this moment. The manager's cash-out view must be
    // set before these panels are built, or the wheel and the panel are both left with an empty
    // one.
    wheel._cashOutView = manager._cashOutView;
    panel._cashOutView = manager._cashOutView;
    panel._wheel = &wheel;
    panel._claim = &claim;
    panelObject.setActive(false);

    // The floating entry sits in the feature row but belongs to the view, which the manager shows with cash-out.
    entry._iphoneView = &panelObject;
    entry._shoppingView = &buildCashView(view);
    // The panel was hidden on its own above, and the account form is built hidden. When the
    // manager shows this view later, only the round entry button appears.
    view.setActive(false);
    manager._Iphone12View = &view;
}

// --- milestones ---

engine::Template milestoneRow() {
    // A recipe, not an object: the function runs on a row when the template is used to make one,
    // and it captures nothing, so it can outlive this call. Texts start empty, the bar at zero and
    // the button without a listener, for whoever makes the row to fill in by child name.
    return {"TaskPre", [](engine::SceneObject& row) {
                row.setSize({880, 150});
                row.addComponent<engine::Image>("Sprites/Panel_Inset");
                addLabel(row, "TaskText", "", 40, {500, 60}, {-150, 35, 0}, kInk);
                addLabel(row, "cash", "", 44, {200, 60}, {300, 35, 0}, kGold).setBold(true);
                engine::Image& bar = picture(row, "TaskBar", "Sprites/ScoreBar_Bg", {560, 36}, {-130, -35, 0});
                picture(bar.object(), "Bar", "Sprites/ScoreBar_Fill", {540, 24}).setFillAmount(0);
                addButton(row, "RedeemBtn", "Sprites/Button_Green", "Redeem", {200, 80}, {300, -30, 0}, {});
            }};
}

engine::SceneObject& buildMilestones(engine::SceneObject& canvas) {
    engine::SceneObject& panel = addScreenCover(canvas, "CashoutTaskView", kDim, true);
    auto& board = panel.addComponent<CashoutTaskView>();
    engine::SceneObject& box = addImage(panel, "Box", "Sprites/Panel_Large", {980, 1200}).object();
    addCaption(box, "Title", "Cash Out", 60, {800, 90}, {0, 520, 0}, kInk).setBold(true);
    board.MyCash = &addLabel(box, "MyCash", "$0", 48, {400, 70}, {0, 430, 0}, kGold);
    engine::SceneObject& content = box.createChild("Content");
    content.setLocalPosition({0, 300, 0});
    board.Content = &content;
    board.TaskPre = milestoneRow();
    // Closing goes through the board's own method, not `hideOnClick`. As the back key presses this
    // same button, a tap and the back key run the same closing code.
    engine::Button& close = addButton(box, "OnClickCloseBtn", "Sprites/Icon_Close", "", {90, 90}, {430, 540, 0},
                                      engine::callOn(board, &CashoutTaskView::OnClickCloseBtn));
    closeWithBack(panel, &close);
    panel.setActive(false);
    return panel;
}

}  // namespace

// Builds the pieces in the order they depend on each other: the button row and its switch, the
// online tracker, the phone view, then the sign-in panel, which needs the tracker. The links back
// from the tracker and the sign-in view to the entry button come last, because the button and its
// marker are made last.
void buildEngagementPanels(engine::SceneObject& layer, Voltrel::CashOut::CashOutManager& manager) {
    engine::SceneObject& row = layer.createChild("EngagementButtons");
    // The switch sits on the layer and only points at the row, so turning the row off does not
    // turn off the object that carries the switch.
    layer.addComponent<CashOutSwitch>().Targets.push_back(&row);

    engine::SceneObject& tracker = layer.createChild("OnlineOften");
    auto& online = tracker.addComponent<OnlineOften>();
    tracker.setActive(false);  // shown once cash-out is on
    manager._onlineOften = &tracker;

    buildIphone12View(layer, manager);  // before the sign-in panel, which then covers the phone icon too
    engine::SceneObject& sign = buildSignView(layer, manager, online);
    // The button sends a message and does not hold the panel, so opening the panel is up to
    // whoever listens for `OpenSignView`.
    engine::Button& signBtn = roundButton(row, "OpenSignView", "Sprites/Button_Round_Green", "Sprites/GiftBox_Closed",
                                          kSignEntry, 110, send(Voltrel::CashOutInfo::OpenSignView));
    engine::Image& tips = picture(signBtn.object(), "_signTips", "Sprites/Marker_Bonus", {40, 40}, {50, 50, 0});
    tips.object().setActive(false);
    online._signTips = &tips.object();
    sign.component<SignView>()->_signBtn = &signBtn.object();
}

void buildDailyTaskBoard(engine::SceneObject& canvas) {
    // The board's component gets an object of its own, which is not hidden here. The entry button
    // and the panel both start hidden, so a component placed on either would be hidden along with
    // it.
    engine::SceneObject& holder = canvas.createChild("Dailytask");
    auto& board = holder.addComponent<Dailytask>();

    engine::Button& entry = roundButton(canvas, "Day_btn", "Sprites/Button_Round_Blue", "Sprites/Key", kDailyEntry, 96, {});
    engine::Image& marker = picture(entry.object(), "Marker", "Sprites/Marker_Bonus", {40, 40}, {50, 50, 0});
    // `roundButton` has already added the icon, so the marker would otherwise come second. Moving
    // it to the front of the list also draws it behind the icon, which hardly shows: the icon
    // reaches 31 from the centre and the marker starts at 30.
    marker.object().setSiblingIndex(0);  // the attention marker is the button's first child
    marker.object().setActive(false);
    entry.object().addComponent<engine::Animator>();
    entry.object().setActive(false);
    board.Day_btn = &entry;
    canvas.addComponent<CashOutSwitch>().Targets.push_back(&entry.object());

    engine::SceneObject& panel = addScreenCover(canvas, "Day_Panel", kDim, true);
    engine::SceneObject& content = addImage(panel, "Content", "Sprites/Panel_Large", {980, 1300}).object();
    addCaption(content, "Title", "Daily Tasks", 60, {800, 90}, {0, 560, 0}, kInk).setBold(true);
    board.Exit_btn = &addButton(content, "Exit_btn", "Sprites/Icon_Close", "", {90, 90}, {430, 580, 0}, {});
    closeWithBack(panel, board.Exit_btn.get());
    engine::SceneObject& times = content.createChild("Times");
    // Levels won in Level Mode, levels won in either mode, then groups of each praise size.
    const std::array<const char*, 6> words{"Level Mode", "Victory", "Good", "Great", "Amazing", "Unbelieveable"};
    for (size_t i = 0; i < Dailytask::Tasks.size(); ++i) {
        engine::SceneObject& task = times.createChild(std::string(Dailytask::Tasks[i].row));
        // Rows are 150 high and 170 apart, starting at 400. The sixth is centred at -450 and ends
        // at -525, just above the milestones button, whose top edge is at -535. A seventh row
        // would overlap that button.
        task.setLocalPosition({0, 400.f - 170.f * static_cast<float>(i), 0});
        task.setSize({880, 150});
        task.addComponent<engine::Image>("Sprites/Panel_Inset").setCatchesTaps(false);
        // Titles are matched to tasks by index alone, so `words` must follow the order of
        // `Dailytask::Tasks` and have at least as many entries. A task added there needs its word
        // here, or this reads past the end of the array.
        addCaption(task, "Title", words[i], 40, {500, 60}, {-150, 35, 0}, kInk);
        // The two currencies alternate by row: even indexes show the first coin, odd ones the
        // second.
        picture(task, "Coin", coin(static_cast<int>(i % 2)), {70, 70}, {300, 35, 0});
        engine::Image& track = picture(task, "Slider", "Sprites/ScoreBar_Bg", {560, 36}, {-130, -35, 0});
        auto& slider = track.object().addComponent<engine::Slider>();
        engine::Image& fill = picture(track.object(), "Fill", "Sprites/ScoreBar_Fill", {540, 24});
        slider.setFillImage(&fill);
        addLabel(track.object(), "Count", "0/0", 28, {300, 36});
        // The claim button starts disabled and without a listener. It is found through the `Times`
        // object handed to the board below, which is the only reference to the rows passed on
        // here.
        addButton(task, "Button", "Sprites/Button_Green", "Claim", {200, 80}, {300, -30, 0}, {}).setInteractable(false);
    }
    board.Times = &times;
    // The level milestones open from here, above the board.
    engine::SceneObject& milestones = buildMilestones(canvas);
    addButton(content, "OpenCashoutTaskView", "Sprites/Button_Orange", "Cash Out", {360, 110}, {0, -590, 0}, show(milestones));
    panel.setActive(false);
    board.Day_Panel = &panel;
}

}  // namespace scenes
