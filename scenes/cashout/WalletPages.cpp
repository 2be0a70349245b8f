// Currency pages on the 1080 × 1920 canvas: positions from the parent's centre, y up.
#include "scenes/cashout/WalletPages.h"

#include <array>
#include <string>

#include "cashout/CashOutFormCount.h"
#include "cashout/CashOutManager.h"
#include "cashout/redeem/CurrencyCashView.h"
#include "cashout/redeem/CurrencyConditionView.h"
#include "cashout/redeem/CurrencyCountDown.h"
#include "cashout/redeem/CurrencyOrderRequest.h"
#include "cashout/redeem/CurrencyProgressbar.h"
#include "cashout/redeem/TimeleftView.h"
#include "cashout/wallet/CurrencyBtn.h"
#include "cashout/wallet/CurrencyView.h"
#include "cashout/wallet/NewCurrencyTypeView.h"
#include "cashout/wallet/RedeemBTCBtn.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "scenes/common/Palette.h"
#include "scenes/common/Widgets.h"
#include "scenes/game/HudPanels.h"
#include "services/localization/LanguageMgr.h"

namespace scenes {

namespace {

using namespace Voltrel::CashOut;


// Builds the three currency pages and the waiting page as hidden screen covers and hands them to
// CashOutManager. A currency page holds a tier list, a condition view and an account form, and
// their components are linked to one another by references set here. The tiers themselves are not
// created here: the list receives templates whose functions lay out a tier when they are built.
// buildPage runs once per currency, with extra parts for BTC, and buildCashView supplies the
// account form to the pages and to the waiting page. Inside a page the condition view has to exist
// before the list can borrow its count-down.
void noTaps(engine::Image& image) { image.setCatchesTaps(false); }

// Returns the inner fill, not the track, since the fill is what the components change; the track
// is its parent. The fill is 20 narrower and 14 lower than the track, so {600, 36} gives 580 by
// 22, and a size must exceed 20 by 14. The bar starts empty.
engine::Image& fillBar(engine::SceneObject& parent, std::string name, engine::Vec2 size, engine::Vec3 at) {
    engine::Image& track = addImage(parent, std::move(name) + "Track", "Sprites/ScoreBar_Bg", size, at);
    noTaps(track);
    engine::Image& fill = addImage(track.object(), "Fill", "Sprites/ScoreBar_Fill", {size.x - 20, size.y - 14});
    noTaps(fill);
    fill.setFillAmount(0);
    return fill;
}

// The component is on the holder, which starts inactive together with its label. The owner has to
// activate the holder, not just set the text. Tiers use font size 30 and the condition view 38.
CurrencyCountDown& addCountDown(engine::SceneObject& parent, engine::Vec3 at, float fontSize) {
    engine::SceneObject& holder = parent.createChild("CurrencyCountDown");
    holder.setLocalPosition(at);
    auto& countDown = holder.addComponent<CurrencyCountDown>();
    countDown._nowTime = &addLabel(holder, "_nowTime", "", fontSize, {760, 60}, {}, kInk);
    holder.setActive(false);
    return countDown;
}

// One layout in two sizes: full for the condition view, compact for a tier row. With full, top is
// 150 and the lines sit at 150, 50 and -30 in a panel 420 high; compact starts at 45 and gives 45,
// 5 and -35 in a panel 150 high. The panel starts hidden.
CurrencyOrderRequest& addOrderPanel(engine::SceneObject& parent, std::string name, engine::Vec3 at, bool full) {
    engine::SceneObject& panel = addImage(parent, std::move(name), "Sprites/Panel_Inset", {760, full ? 420.0f : 150.0f}, at).object();
    auto& order = panel.addComponent<CurrencyOrderRequest>();
    const float top = full ? 150 : 45;
    order._orderText = &addLabel(panel, "_orderText", "", full ? 36 : 24, {700, 100}, {0, top, 0}, kInk);
    order._timeText = &addLabel(panel, "_timeText", "", full ? 34 : 24, {700, 50}, {0, top - (full ? 100 : 40), 0}, kInk);
    order._adBar = &fillBar(panel, "_adBar", {600, 40}, {0, top - (full ? 180 : 80), 0});
    // Repeats the bar's position so that the count is centred on it; the two expressions must
    // change together.
    order._adText = &addLabel(panel, "_adText", "0/80", 28, {600, 40}, {0, top - (full ? 180 : 80), 0});
    panel.setActive(false);
    return order;
}

// Fresh tier: the amount on a picture, tapped to start a redeem.
engine::Template freshTier(const std::string& currency) {
    // The lambda copies currency, because it runs after this function has returned and a reference
    // could then point to a string that no longer exists.
    return {"FreshTier", [currency](engine::SceneObject& root) {
                root.addComponent<engine::Image>("Sprites/Button_Blue");
                root.setSize({760, 150});
                auto& button = root.addComponent<engine::Button>();
                auto& tier = root.addComponent<CurrencyBtn>();
                tier._currencyBtn = &button;
                engine::Image& picture = addImage(root, "Picture", "", {100, 100}, {-290, 0, 0});
                noTaps(picture);
                tier._picture = &picture;
                // PayPal is the fallback here, so another currency name would get the PayPal coin
                // unless it is given a branch of its own.
                tier.PaypalTopName = currency == "Amazon" ? "P2/Coin" : currency == "BTC" ? "" : "P1/Coin";
                // The BTC coin does not go through PaypalTopName; its sprite is set as soon as the
                // row is built.
                if (currency == "BTC") picture.setSprite(ToolUtil::LanguageMgr::GetImg("P3/Coin"));
                tier._moneyText = &addLabel(root, "_moneyText", "", 56, {360, 90}, {-40, 0, 0});
                tier._moneyText->setBold(true);
                addCaption(root, "Redeem", "Redeem", 40, {200, 80}, {250, 0, 0});
                // As large as the row, so it dims the whole tier. It lets taps through, which
                // leaves the answer to a tap on a locked tier to CurrencyBtn. A change to the
                // row's size must be repeated here.
                engine::Image& lock = addImage(root, "_Lock", "Sprites/Mask_Dark", {760, 150});
                lock.setColor({0, 0, 0, 0.5f});
                noTaps(lock);
                tier._Lock = &lock.object();
                lock.object().setActive(false);
            }};
}

// Tier in progress: video bar, count-down or queue, and the two steps.
engine::Template progressTier(const std::string& currency) {
    // Uses the same CurrencyBtn component as the fresh tier but fills more of its fields, so code
    // in CurrencyBtn has to cope with both layouts. The row is 300 high, and its contents are
    // placed downwards from y 100.
    return {"ProgressTier", [currency](engine::SceneObject& root) {
                root.addComponent<engine::Image>("Sprites/Panel_Inset");
                root.setSize({760, 300});
                auto& button = root.addComponent<engine::Button>();
                auto& tier = root.addComponent<CurrencyBtn>();
                tier._currencyBtn = &button;
                engine::Image& picture = addImage(root, "Picture", "", {80, 80}, {-320, 100, 0});
                noTaps(picture);
                tier._picture = &picture;
                tier.PaypalTopName = currency == "Amazon" ? "P2/Coin" : currency == "BTC" ? "" : "P1/Coin";
                if (currency == "BTC") picture.setSprite(ToolUtil::LanguageMgr::GetImg("P3/Coin"));
                tier._moneyText = &addLabel(root, "_moneyText", "", 44, {300, 70}, {-130, 100, 0}, kInk);
                tier._moneyText->setBold(true);
                tier._processing = &addCaption(root, "_processing", "Processing", 28, {200, 40}, {120, 110, 0});
                tier._successful = &addCaption(root, "_successful", "Successful", 28, {200, 40}, {300, 110, 0});
                tier._stepBar = &fillBar(root, "_stepBar", {700, 24}, {0, 65, 0});
                tier.adText = &addLabel(root, "adText", "", 26, {700, 44}, {0, 20, 0}, kInk);
                tier.barImg = &fillBar(root, "barImg", {600, 36}, {0, -30, 0});
                // barImg is the fill, so its parent is the track. The number goes on the track,
                // which keeps it centred on the bar without being a child of the image whose fill
                // amount changes. Should the fill have no parent, the row itself takes the label.
                tier.barNum = &addLabel(tier.barImg->object().parent() ? *tier.barImg->object().parent() : root, "barNum",
                                        "", 26, {600, 36});
                // The count-down and the order panel occupy the same lower part of the row, and
                // both start hidden so that one can be chosen.
                tier._countDown = &addCountDown(root, {0, -90, 0}, 30);
                // Centred at -75 and 150 high, the panel spans 0 down to -150, the row's lower
                // edge. That also overlaps the video bar at -30, and the panel brings an _adBar of
                // its own.
                tier._order = &addOrderPanel(root, "_order", {0, -75, 0}, false);
                engine::Image& lock = addImage(root, "_Lock", "Sprites/Mask_Dark", {760, 300});
                lock.setColor({0, 0, 0, 0.5f});
                noTaps(lock);
                tier._Lock = &lock.object();
                lock.object().setActive(false);
            }};
}

// As wide and as high as a fresh tier, so it fits the same list. Its three columns are centred at
// -260, 0 and 260, and the button ends at 370, inside the half-width of 380.
engine::Template exchangeBlock() {
    return {"RedeemBTCBtn", [](engine::SceneObject& root) {
                root.addComponent<engine::Image>("Sprites/Panel_Inset");
                root.setSize({760, 150});
                auto& block = root.addComponent<RedeemBTCBtn>();
                block.Index = 0;
                addCaption(root, "Title", "Exchange", 34, {200, 50}, {-260, 40, 0}, kInk);
                block._redeemText = &addLabel(root, "_redeemText", "", 40, {220, 60}, {-260, -20, 0}, kInk);
                block._BTCText = &addLabel(root, "_BTCText", "", 34, {300, 60}, {0, 0, 0}, kInk);
                block._redeemBtn = &addButton(root, "_redeemBtn", "Sprites/Button_Green", "Exchange", {220, 100}, {260, 0, 0}, {});
            }};
}

// The three captions share the spot on the left and the four values share the one on the right, so
// a bar shows a single kind of condition at a time. The component makes that choice after the
// build.
engine::Template progressbar() {
    return {"CurrencyProgressbar", [](engine::SceneObject& root) {
                auto& bar = root.addComponent<CurrencyProgressbar>();
                bar._rogressbarImg = &fillBar(root, "_rogressbar", {700, 44}, {0, -30, 0});
                bar._progressbarText = &addLabel(root, "_progressbarText", "", 28, {700, 44}, {0, -30, 0});
                const std::array<const char*, 3> kinds{"Balance", "Active days", "Videos"};
                // The position in kinds is the index in _textType: 0 balance, 1 active days, 2
                // videos. Reordering the list would put the wrong caption beside a value.
                for (size_t n = 0; n < kinds.size(); ++n) {
                    engine::Text& label = addCaption(root, "_textType" + std::to_string(n), kinds[n], 30, {300, 44},
                                                     {-200, 20, 0}, kInk);
                    bar._textType[n] = &label.object();
                    label.object().setActive(false);
                }
                bar._currencyMoneyText = &addLabel(root, "_currencyMoneyText", "", 30, {200, 44}, {200, 20, 0}, kInk);
                bar._activeDayText = &addLabel(root, "_activeDayText", "", 30, {200, 44}, {200, 20, 0}, kInk);
                bar._parShowAdNumbeText = &addLabel(root, "_parShowAdNumbeText", "", 30, {200, 44}, {200, 20, 0}, kInk);
                bar._iphone12Text = &addLabel(root, "_iphone12Text", "", 30, {200, 44}, {200, 20, 0}, kInk);
            }};
}

// Built under the page's cover, so it is hidden whenever the page is, and inactive by itself until
// a tier needs it. The returned view is needed by buildPage, which links it to the page and shares
// its count-down with the tier list.
CurrencyConditionView& buildConditionView(engine::SceneObject& page) {
    engine::SceneObject& cover = addScreenCover(page, "CurrencyConditionView", kDim, true);
    auto& view = cover.addComponent<CurrencyConditionView>();
    cover.addComponent<CashOutFormCount>();  // a cash-out form: receive flows and the gift chest wait while it shows
    engine::SceneObject& box = addImage(cover, "Box", "Sprites/Panel_Large", {956, 1256}).object();
    addCaption(box, "Title", "Redeem", 64, {800, 90}, {0, 540, 0}, kInk).setBold(true);
    view._currencyMoney = &addLabel(box, "_currencyMoney", "", 72, {600, 100}, {0, 420, 0}, kGold);
    view._currencyMoney->setBold(true);
    view._myCashText = &addLabel(box, "_myCashText", "", 40, {600, 60}, {0, 330, 0}, kInk);
    engine::SceneObject& bars = box.createChild("Bars");
    engine::SceneObject& bar = bars.createChild("CurrencyProgressbar");
    bar.setLocalPosition({0, 220, 0});
    // The view keeps the template and the first bar is built from it, so that bar has the same
    // layout as others made from the copy. The component lookup must follow the build, because the
    // template is what adds CurrencyProgressbar.
    view._progressbarCopy = progressbar();
    view._progressbarCopy.build(bar);
    view._progressbar = bar.component<CurrencyProgressbar>();
    view._currencyCountDown = &addCountDown(box, {0, 120, 0}, 38);
    // The full panel reaches from 150 down to -270, leaving 5 above the video line, whose box
    // begins at -275. It overlaps the count-down at 120, so the two are alternatives.
    view._orderRequest = &addOrderPanel(box, "_orderRequest", {0, -60, 0}, true);
    view._lookADText = &addLabel(box, "_lookADText", "", 30, {760, 50}, {0, -300, 0}, kInk);
    // At 400 wide and centred at -210 and 210, the two buttons leave a gap of 20 between them.
    view._adBtn = &addButton(box, "_adBtn", "Sprites/Button_Orange", "Watch a video", {400, 120}, {-210, -430, 0}, {});
    view._redeemBtn = &addButton(box, "_redeemBtn", "Sprites/Button_Green", "Redeem", {400, 120}, {210, -430, 0}, {});
    view._closeBtn = &addButton(box, "_closeBtn", "Sprites/Icon_Close", "", {100, 100}, {410, 560, 0}, {});
    closeWithBack(cover, view._closeBtn.get());
    cover.setActive(false);
    return view;
}

// Returns the input field and also stores its background image in the caller's Ref, so the form
// can reach the picture later. The image must exist first, since the field is a component on the
// image's object.
engine::InputField& addField(engine::SceneObject& parent, std::string name, const char* placeholder, float y,
                             engine::Ref<engine::Image>& background) {
    engine::Image& image = addImage(parent, std::move(name), "Sprites/Panel_Inset", {760, 110}, {0, y, 0});
    background = &image;
    auto& field = image.object().addComponent<engine::InputField>();
    field.setMaxLength(120);
    engine::Text& text = addLabel(image.object(), "Text", "", 38, {700, 80}, {}, kInk);
    text.setAlignment(engine::TextStyle::Align::Left);
    field.setTextDisplay(&text);
    // Shares the box and left alignment of the typed text, so the hint stands where typing will
    // appear. It goes through addCaption, as fixed wording does here, while what the player types
    // uses a plain label.
    engine::Text& hint = addCaption(image.object(), "Placeholder", placeholder, 38, {700, 80}, {}, {0.5f, 0.5f, 0.55f, 1});
    hint.setAlignment(engine::TextStyle::Align::Left);
    field.setPlaceholderDisplay(&hint);
    return field;
}

}  // namespace

// Creates a new, separate form on each call, hidden under the given parent; callers may keep the
// reference for as long as that parent lives. Its confirm question hangs beside _all under the
// same cover, so either can be hidden without the other.
CurrencyCashView& buildCashView(engine::SceneObject& parent) {
    engine::SceneObject& cover = addScreenCover(parent, "CurrencyCashView", kDim, true);
    auto& form = cover.addComponent<CurrencyCashView>();
    cover.addComponent<CashOutFormCount>();  // a cash-out form: receive flows and the gift chest wait while it shows
    engine::SceneObject& box = addImage(cover, "_all", "Sprites/Panel_Medium", {916, 816}).object();
    form._all = &box;
    addCaption(box, "Title", "Account", 60, {800, 90}, {0, 320, 0}, kInk).setBold(true);
    addCaption(box, "EMailLabel", "E-mail", 34, {760, 50}, {0, 220, 0}, kInk);
    form._accountEMail1 = &addField(box, "_accountEMail1", "E-mail", 150, form._accountEMail1Img);
    addCaption(box, "AccountLabel", "Account", 34, {760, 50}, {0, 60, 0}, kInk);
    // Despite its name, this field is the account and not a second e-mail; the e-mail is
    // _accountEMail1.
    form._accountEMail2 = &addField(box, "_accountEMail2", "Account", -10, form._accountEMail2Img);
    form._redeemBtn = &addButton(box, "_redeemBtn", "Sprites/Button_Green", "Confirm", {400, 120}, {0, -250, 0}, {});
    form._closeBtn = &addButton(box, "_closeBtn", "Sprites/Icon_Close", "", {90, 90}, {390, 340, 0}, {});
    closeWithBack(cover, form._closeBtn.get());
    engine::SceneObject& reconfirm = addScreenCover(cover, "_reconfirm", kDim, true);
    engine::SceneObject& panel = addImage(reconfirm, "Box", "Sprites/Panel_Medium", {916, 600}).object();
    addCaption(panel, "Title", "Confirm", 56, {800, 80}, {0, 220, 0}, kInk).setBold(true);
    form._reconfirmAccount = &addLabel(panel, "_reconfirmAccount", "", 40, {800, 70}, {0, 80, 0}, kInk);
    // This label is for the player's own input, so markup characters in it must appear as typed
    // and not be read as formatting.
    form._reconfirmAccount->setRichText(false);
    form._reconfirmYesBtn = &addButton(panel, "_reconfirmYesBtn", "Sprites/Button_Green", "Yes", {300, 110}, {-180, -180, 0}, {});
    form._reconfirmNoBtn = &addButton(panel, "_reconfirmNoBtn", "Sprites/Button_Grey", "No", {300, 110}, {180, -180, 0}, {});
    // Back on the question is tied to No, apart from the form's own close button, so leaving the
    // question and leaving the form remain separate steps.
    closeWithBack(reconfirm, form._reconfirmNoBtn.get());
    form._reconfirm = &reconfirm;
    // Hidden separately from the cover, so activating the form later does not bring the question
    // up with it.
    reconfirm.setActive(false);
    cover.setActive(false);
    return form;
}

namespace {

// Describes one page. The currency string picks the coin, the object name and the BTC extras,
// while selector tells CurrencyView which currency it serves; the two are set independently and
// must agree.
struct PageLook {
    const char* currency;
    const char* title;
    CurrencyView::CashOutCurrency selector;
};

// Returns the page's cover, which the manager keeps for showing the page; the tier list is
// registered with the manager separately, further down.
engine::SceneObject& buildPage(engine::SceneObject& layer, CashOutManager& manager, const PageLook& look) {
    // Made a std::string so that the comparisons below compare the text; with the raw pointers, ==
    // would compare addresses.
    const std::string currency = look.currency;
    engine::SceneObject& cover = addScreenCover(layer, "CurrencyView_" + currency, kDim, true);
    auto& page = cover.addComponent<CurrencyView>();
    cover.addComponent<CashOutFormCount>();  // a cash-out form: receive flows and the gift chest wait while it shows
    page._cashOutCurrency = look.selector;
    engine::SceneObject& box = addImage(cover, "Box", "Sprites/Panel_Large", {956, 1256}).object();
    addCaption(box, "Title", look.title, 64, {800, 90}, {0, 540, 0}, kInk).setBold(true);
    page._myCashText = &addLabel(box, "_myCashText", "", 64, {700, 100}, {0, 430, 0}, kGold);
    page._myCashText->setBold(true);
    // The extra line exists on the BTC page alone, so _usdText is not assigned on the other two.
    if (currency == "BTC") page._usdText = &addLabel(box, "_usdText", "", 36, {600, 50}, {0, 360, 0}, kInk);
    page._adBtn = &addButton(box, "_adBtn", "Sprites/Button_Orange", "Watch a video", {360, 100}, {0, -550, 0}, {});

    engine::SceneObject& list = box.createChild("NewCurrencyTypeView");
    auto& tiers = list.addComponent<NewCurrencyTypeView>();
    engine::SceneObject& content = list.createChild("Content");
    content.setLocalPosition({0, 320, 0});
    // Counted down from the content's y of 320, 800 ends at -480, just above the video button,
    // whose top edge is at -500. Moving either one calls for a new height.
    tiers._maxHeight = 800;
    if (currency == "BTC") addCaption(content, "Header", "Cash Out", 34, {700, 50}, {0, 0, 0}, kInk);
    tiers.Content = &content;
    // These are recipes and not rows: nothing appears in the list until NewCurrencyTypeView builds
    // tiers from them.
    tiers._currencyBtn = freshTier(currency);
    tiers._currencyBtn1 = progressTier(currency);
    if (currency == "BTC") tiers._redeemBTC = exchangeBlock();
    tiers._CashOutManager = &manager;
    tiers._closeBtn = &addButton(box, "_closeBtn", "Sprites/Icon_Close", "", {100, 100}, {410, 560, 0}, {});
    closeWithBack(cover, tiers._closeBtn.get());
    page._currency1 = &tiers;
    // Page and list point at each other, so both links have to be set before either is used.
    tiers._currencyView = &page;

    CurrencyConditionView& condition = buildConditionView(cover);
    page._currency2 = &condition;
    // Both views refer to one and the same count-down object, so a change made through the list
    // shows in the condition view. This is why the condition view is built before this link.
    tiers._currencyCountDown = condition._currencyCountDown;
    page._currencyLogin = &buildCashView(cover);
    // BTC has two account forms, one for redeeming and one for the exchange. Both come out of
    // buildCashView as "CurrencyCashView" under the same cover, so the second is renamed to tell
    // them apart.
    if (currency == "BTC") {
        CurrencyCashView& exchange = buildCashView(cover);
        exchange.object().setName("ExchangeCashView");
        exchange.SendOwnRedeem = [] {};  // the player taps the exchange again once the details are in
        page._exchangeLogin = &exchange;
    }
    // The order follows the calls in buildWalletPages, so the entries appended are PayPal, Amazon
    // and BTC in turn.
    manager._newCurrencyTypeView.push_back(&tiers);
    cover.setActive(false);
    return cover;
}

// The waiting page stands on its own and is not tied to a currency page, so it builds a PayPal
// account form for itself instead of borrowing one.
void buildTimeleft(engine::SceneObject& layer, CashOutManager& manager) {
    engine::SceneObject& cover = addScreenCover(layer, "TimeleftView", kDim, true);
    auto& waiting = cover.addComponent<TimeleftView>();
    cover.addComponent<CashOutFormCount>();  // a cash-out form: receive flows and the gift chest wait while it shows
    engine::SceneObject& box = addImage(cover, "_all", "Sprites/Panel_Medium", {916, 816}).object();
    waiting._all = &box;
    addCaption(box, "Title", "Cash Out", 60, {800, 90}, {0, 320, 0}, kInk).setBold(true);
    waiting._nowTime = &addLabel(box, "_nowTime", "", 64, {700, 90}, {0, 190, 0}, kGold);
    waiting._moneyText = &addLabel(box, "_moneyText", "", 34, {760, 100}, {0, 70, 0}, kInk);
    waiting._myCashText = &addLabel(box, "_myCashText", "", 44, {600, 70}, {0, -40, 0}, kInk);
    waiting._exchangeBtn = &addButton(box, "_exchangeBtn", "Sprites/Button_Green", "Redeem", {400, 120}, {0, -250, 0}, {});
    // A child of the cover and not of the box, so hiding _all does not take the close button away.
    // At (410, 380) it overlaps the box's upper right corner, which is at (458, 408).
    waiting._closeBtn = &addButton(cover, "_closeBtn", "Sprites/Icon_Close", "", {100, 100}, {410, 380, 0}, {});
    closeWithBack(cover, waiting._closeBtn.get());
    waiting._CashOutManager = &manager;
    waiting.PayPalLogin = &buildCashView(cover);
    cover.setActive(false);
    manager._timeleftView = &cover;
}

}  // namespace

// The order of the three page calls fixes the order of the manager's tier lists. The manager must
// already exist and be kept at the same address, since the lists and the waiting page store a
// pointer to it.
void buildWalletPages(engine::SceneObject& layer, CashOutManager& manager) {
    manager._paypalView = &buildPage(layer, manager, {"PayPal", "PayPal Cash", CurrencyView::CashOutCurrency::Currency_USD});
    manager._amazonView = &buildPage(layer, manager, {"Amazon", "Amazon Gift Card", CurrencyView::CashOutCurrency::Currency_Amazon});
    manager._btcView = &buildPage(layer, manager, {"BTC", "Bitcoin", CurrencyView::CashOutCurrency::Currency_BTC});
    buildTimeleft(layer, manager);
}

}  // namespace scenes
