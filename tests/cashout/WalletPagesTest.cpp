// The currency pages through the real scene: which tiers a page lists, the all-balance tier, the account form
// and the BTC exchange block, and the bitcoin price.
#include <httplib.h>

#include <thread>

#include "cashout/CashOutLinks.h"
#include "cashout/MessageArgs.h"
#include "cashout/PreferenceKey.h"
#include "cashout/TimestampNetwork.h"
#include "cashout/redeem/RedeemRequests.h"
#include "cashout/redeem/TierState.h"
#include "cashout/redeem/TimeleftView.h"
#include "cashout/wallet/RedeemBTCBtn.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/web/WebClient.h"
#include "reward/sdk/QivApi.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"
#include "tests/cashout/WalletFixture.h"

namespace cashouttest {
namespace {

using Voltrel::CashOutInfo;
using Voltrel::CashOut::PreferenceKey;
using Voltrel::CashOut::sendMessage;

// Tests here set balances, details and preference stamps first, open a currency page, then act
// through scene paths, messages or typed commands. The order matters: a page decides which tiers
// it lists when it is opened or rebuilt, so stamps written later would not show. Results are read
// from the listed children, the stored preferences and the server's request count, the last
// usually after settled() so that pending requests have finished.
class WalletPages : public WalletTest {};

TEST_F(WalletPages, PagesListAtMostFourTiersOrTwoBitcoinTiersWithTheExchangeBlock) {
    openPage("PayPal");
    EXPECT_EQ(listed("PayPal"), (std::vector<std::string>{"0", "1", "2", "3"}));
    sendMessage(CashOutInfo::CloseCurrency);
    openPage("BTC");
    // Four names but only two tiers: the header and the exchange block are children of the same
    // list.
    EXPECT_EQ(listed("BTC"), (std::vector<std::string>{"Header", "0", "1", "RedeemBTCBtn"}));
}

TEST_F(WalletPages, AnOpenPageCountsAsACashOutFormUntilItCloses) {
    openPage("PayPal");
    EXPECT_EQ(run("cashout")["formCount"], 1);
    tap("//CurrencyView_PayPal/Box/_closeBtn");
    // Half a second of game time passes before the count is read, so a close that is not instant
    // still counts.
    advance(0.5);
    EXPECT_EQ(run("cashout")["formCount"], 0);
}

TEST_F(WalletPages, RetiredTiersAreLeftOutAndARedeemedTierRetiresThirtyDaysAfterCompletion) {
    const struct {
        // One stamp per tier: "2" is retired, "1" is redeemed, and null leaves the tier without a
        // stamp.
        const char* stamps[3];
        int daysSinceCompletion;  // of tier 2 when it is "1"
        std::vector<std::string> expected;
    } cases[] = {
        {{"2", "2", nullptr}, 0, {"2", "3"}},    // the list starts at the first tier not retired
        {{"2", "2", "1"}, 29, {"2", "3"}},       // redeemed, not yet retired: still listed (in progress)
        {{"2", "2", "1"}, 31, {"3"}},            // retired at the rebuild
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.daysSinceCompletion);
        for (int i = 0; i < 3; ++i) {
            const std::string key = PreferenceKey::CountDownTimeleft("PayPal", i);
            // A null stamp deletes the key, so tier 2 cannot inherit a value from another case.
            if (c.stamps[i]) engine.prefs().setString(key, c.stamps[i]);
            else engine.prefs().deleteKey(key);
        }
        // The age is written in every case but matters only for a "1" stamp: 29 days keeps tier 2
        // listed, 31 days drops it.
        engine.prefs().setString(PreferenceKey::ReviewTime("PayPal", 2),
                                 engine::formatDateTime(Voltrel::CashOut::TierState::now() -
                                                        std::chrono::days(c.daysSinceCompletion)));
        openPage("PayPal");
        EXPECT_EQ(listed("PayPal"), c.expected);
        sendMessage(CashOutInfo::CloseCurrency);
        // The page is hidden for a frame so that the next case opens it afresh and rebuilds its
        // list.
        engine.find(page("PayPal"))->setActive(false);
        frames(1);
    }
    // The last case stored "1" for tier 2, so a "2" here was written by the page while it built
    // the list.
    EXPECT_EQ(stored(PreferenceKey::CountDownTimeleft("PayPal", 2)), "2");
}

TEST_F(WalletPages, StepLabelsOfARunningRedeemReadOnTheTiersLightPlate) {
    // A redeemed tier, one in the order queue, one in its video phase: both steps reached, the first, none.
    const std::string since = engine::formatDateTime(Voltrel::CashOut::TierState::now());
    // The third stamp is a start time, which marks the video phase. The array keeps only a pointer
    // into the named string, so that string has to outlive the loop that stores it.
    const char* stamps[3] = {"1", "10", since.c_str()};
    for (int i = 0; i < 3; ++i) engine.prefs().setString(PreferenceKey::CountDownTimeleft("PayPal", i), stamps[i]);
    openPage("PayPal");
    const bool reached[3][2] = {{true, true}, {true, false}, {false, false}};
    // Both are overwritten on each pass, so the final comparison takes the last of each kind: tier
    // 1's _processing for done and tier 2's _successful for ahead.
    engine::Color done{}, ahead{};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string tier = content("PayPal") + "/" + std::to_string(i);
        for (int step = 0; step < 2; ++step) {
            const engine::Color color =
                engine.find(tier + (step == 0 ? "/_processing" : "/_successful"))->component<engine::Text>()->color();
            // White sums to 3.0 over the three channels, so a limit of 2.0 rules out white and
            // pale greys.
            EXPECT_LT(color.r + color.g + color.b, 2.0f) << "dark enough for the light plate, never white";
            (reached[i][step] ? done : ahead) = color;
        }
    }
    EXPECT_NE(done, ahead) << "a reached step looks different from one ahead";
}

TEST_F(WalletPages, TheAllBalanceTierIsOfferedAndPressedOnceAfterTheWait) {
    grant("PayPal", 0.5);
    storeDetails("PayPal");
    // The flag at 1 means the wait is over and the tier not yet offered. Opening the page lists
    // the tier and moves the flag to 2.
    engine.prefs().setInt(PreferenceKey::IsPayPalTimeleft, 1);
    openPage("PayPal");
    // The all-balance tier goes by index 1000 and stands ahead of the ordinary tiers.
    EXPECT_EQ(listed("PayPal").front(), "1000");
    EXPECT_EQ(engine.prefs().getInt(PreferenceKey::IsPayPalTimeleft), 2);
    advance(0.2);  // the automatic press
    EXPECT_TRUE(active(condition("PayPal")));
    ASSERT_TRUE(settled());
    EXPECT_EQ(engine.prefs().getInt(PreferenceKey::CashOut("PayPal", 1000)), 2);
    EXPECT_EQ(serverRequests(), 1u);
    // The whole 0.50 leaves the balance once the server has accepted; the amount survives as text
    // in the temporary money preference checked next.
    EXPECT_DOUBLE_EQ(cash("PayPal"), 0);
    EXPECT_EQ(stored(std::string(PreferenceKey::TemporaryCurrencyMoney)), "0.50");

    // Rebuilt later, the tier shows its progress and is never pressed by itself again.
    sendMessage(CashOutInfo::CloseCurrency);
    // The rebuild finds the flag at 2 and the tier's CashOut state at 2, so it lists the tier
    // without pressing it; the request count stays at 1.
    sendMessage(CashOutInfo::SetPrizeItemList);
    frames(2);
    EXPECT_EQ(listed("PayPal").front(), "1000");
    EXPECT_EQ(serverRequests(), 1u);
}

TEST_F(WalletPages, ThePayPalPageOpenedStraightOffersTheAllBalanceTierOnceTheWaitIsOver) {
    grant("PayPal", 0.5);
    storeDetails("PayPal");
    // Stamping the present time starts the waiting day now, so the first opening comes too early
    // and leaves the flag at 0.
    engine.prefs().setString(PreferenceKey::VoltrelCashOutPayPalTimeleft,
                             engine::formatDateTime(Voltrel::CashOut::TierState::now()));
    openPage("PayPal");  // "CashOutPaypalView" is 1: the waiting panel is never asked again
    EXPECT_NE(listed("PayPal").front(), "1000") << "the waiting day is not over";
    EXPECT_EQ(engine.prefs().getInt(PreferenceKey::IsPayPalTimeleft), 0);
    engine.find(page("PayPal"))->setActive(false);
    // A day has 86400 seconds; one more puts the clock just past the end of the wait. The page is
    // hidden before and opened after, because the offer is made on opening.
    run("clock advance 86401");
    openPage("PayPal");
    EXPECT_EQ(listed("PayPal").front(), "1000");
    EXPECT_EQ(engine.prefs().getInt(PreferenceKey::IsPayPalTimeleft), 2);
    advance(0.2);  // the automatic press
    ASSERT_TRUE(settled());
    EXPECT_EQ(engine.prefs().getInt(PreferenceKey::CashOut("PayPal", 1000)), 2);
    EXPECT_EQ(serverRequests(), 1u);

    // Asked again later, the waiting panel never offers it a second time.
    auto* waiting = engine.find("//TimeleftView")->component<Voltrel::CashOut::TimeleftView>();
    // GetIsTime still answers true, but asking must not put the flag back to 1, or the next
    // opening would offer the tier again. The flag is therefore read after the call.
    EXPECT_TRUE(waiting->GetIsTime());
    EXPECT_EQ(engine.prefs().getInt(PreferenceKey::IsPayPalTimeleft), 2);
}

TEST_F(WalletPages, ConfirmingAnotherCurrencysDetailsFilesOnlyThatCurrencysRedeem) {
    // The waiting panel was seen first, then the PayPal page: both listen for confirmed forms, in that order.
    sendMessage(CashOutInfo::OpenPaypalView);
    frames(2);
    ASSERT_TRUE(active("//TimeleftView"));
    engine.find("//TimeleftView")->setActive(false);
    // PayPal's details are stored and its balance covers its first tier, so the waiting panel opens the PayPal
    // page on a confirmed form.
    grant("PayPal", 5.74);
    storeDetails("PayPal");
    // The wait is over: the PayPal page offers its all-balance tier, whose automatic press comes 0.1 s later,
    // when another page is in front.
    engine.prefs().setInt(PreferenceKey::IsPayPalTimeleft, 1);
    openPage("PayPal");
    ASSERT_EQ(listed("PayPal").front(), "1000");
    // Hidden before any time passes, so the automatic press is still due while the Amazon page is
    // used. If it went through, the request count below would be one too high.
    engine.find(page("PayPal"))->setActive(false);
    for (const char* c : {"Amazon", "BTC"}) {
        SCOPED_TRACE(c);
        const double before = cash(c);
        grant(c, 5);
        // Counted afresh for each currency, since the Amazon request is already in the total when
        // BTC has its turn.
        const size_t requests = serverRequests();
        Voltrel::MessageCenter::DispatchMessage(openView(c));
        frames(2);
        tap(content(c) + "/0");
        ASSERT_TRUE(active(form(c)));
        run("type " + form(c) + "/_all/_accountEMail1 someone@example.org");
        run("type " + form(c) + "/_all/_accountEMail2 someone-account");
        tap(form(c) + "/_all/_redeemBtn");
        // Only the BTC form asks for a second confirmation; the Amazon form files its redeem
        // straight from the redeem button.
        if (std::string(c) == "BTC") tap(form(c) + "/_reconfirm/Box/_reconfirmYesBtn");
        ASSERT_TRUE(settled());
        EXPECT_EQ(serverRequests(), requests + 1) << "one redeem: the tapped tier's";
        EXPECT_LT(cash(c), before + 5);
        EXPECT_NEAR(cash("PayPal"), 5.74, 1e-9);
        // PayPal's first tier is affordable and its details are stored, so a confirmation taken
        // for the wrong currency would leave a stamp here.
        EXPECT_EQ(stored(PreferenceKey::CountDownTimeleft("PayPal", 0)), "<absent>");
        engine.find(page(c))->setActive(false);
        // A confirmed form can bring up the PayPal page as well, so it is hidden again before the
        // next currency.
        if (engine::SceneObject* paypal = engine.find(page("PayPal"))) paypal->setActive(false);
        frames(1);
    }
}

TEST_F(WalletPages, TheAccountFormStoresOnlyWellFormedDetailsAndOnlyForItsCurrency) {
    grant("Amazon", 5);
    // With PayPal's details present, the form opening for Amazon shows that details are looked up
    // per currency.
    storeDetails("PayPal");
    openPage("Amazon");
    tap(content("Amazon") + "/0");
    ASSERT_TRUE(active(form("Amazon"))) << "no details yet: the form opens";
    const std::string email = form("Amazon") + "/_all/_accountEMail1";
    const std::string account = form("Amazon") + "/_all/_accountEMail2";
    const struct {
        const char* email;
        const char* account;
        const char* tip;
    } bad[] = {{"player", "acc", "Please enter a valid e-mail address."},
               {"pla yer@example.com", "acc", "Please enter a valid e-mail address."},
               {"player@example", "acc", "Please enter a valid e-mail address."},
               {"@example.com", "acc", "Please enter a valid e-mail address."},
               {"player@example.com", "  ", "Please enter your account."}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.email);
        run("type " + email + " \"" + c.email + "\"");
        run("type " + account + " \"" + c.account + "\"");
        tap(form("Amazon") + "/_all/_redeemBtn");
        // The first four cases share one tip text, so the check asks for at least one and not for
        // an exact number.
        EXPECT_GE(tips(c.tip), 1);
        EXPECT_EQ(stored(PreferenceKey::EMail("Amazon")), "<absent>");
        EXPECT_EQ(stored(PreferenceKey::Account("Amazon")), "<absent>");
        EXPECT_TRUE(active(form("Amazon")));
    }
    // A green channel under 0.9 means the field is tinted red. The colours are those of the last
    // case, a good address with a blank account, so the e-mail field must also have lost the red
    // of the cases before it.
    const bool emailBad = engine.find(email)->component<engine::Image>()->color().g < 0.9f;
    const bool accountBad = engine.find(account)->component<engine::Image>()->color().g < 0.9f;
    EXPECT_FALSE(emailBad);
    EXPECT_TRUE(accountBad) << "the bad field turns red";

    run("type " + email + " amazon@example.org");
    run("type " + account + " amazon-account");
    tap(form("Amazon") + "/_all/_redeemBtn");
    EXPECT_EQ(stored(PreferenceKey::EMail("Amazon")), "amazon@example.org");
    EXPECT_EQ(stored(PreferenceKey::Account("Amazon")), "amazon-account");
    EXPECT_EQ(stored(PreferenceKey::EMail("PayPal")), "player@example.com") << "PayPal's details stay";
    EXPECT_FALSE(active(form("Amazon")));
    EXPECT_TRUE(active(condition("Amazon"))) << "the redeem goes on";
    // The redeem that opened the form resumes by itself after the details are stored, so no second
    // tap on the tier is needed before the request is counted.
    ASSERT_TRUE(settled());
    EXPECT_EQ(serverRequests(), 1u);
}

TEST_F(WalletPages, TheProtocolTypesIntoFieldsAndMovesBetweenThemByKey) {
    openPage("PayPal");
    // No details are stored, so the form stays open and its fields can be typed into.
    sendMessage(CashOutInfo::OnClickRedeemBtn);
    const std::string email = form("PayPal") + "/_all/_accountEMail1";
    const std::string account = form("PayPal") + "/_all/_accountEMail2";
    auto* first = engine.find(email)->component<engine::InputField>();
    auto* second = engine.find(account)->component<engine::InputField>();
    EXPECT_EQ(run("type " + email + " \"a b@c.de\"")["text"], "a b@c.de");
    EXPECT_TRUE(first->isEditing()) << "typing confirms nothing";
    run("key Home");
    // Home puts the caret before the "a", so Delete removes that one letter and leaves the leading
    // space.
    run("key Delete");
    EXPECT_EQ(first->text(), " b@c.de");
    run("key Tab");
    EXPECT_TRUE(second->isEditing());
    run("key Ctrl+A");
    // The command names its own field: the focus and the selection are in the second field, yet
    // the first one is emptied.
    EXPECT_EQ(run("type " + email + " \"\"")["text"], "") << "an empty text empties the field";
    run("key Enter");
    EXPECT_EQ(engine::InputField::focused(), nullptr);
    // An object that is no input field, a missing text and an unsupported key. A refusal may carry
    // a false "ok" or none at all; both pass.
    for (const char* bad : {"type //CurrencyView_PayPal x", "type onlyonearg", "key Ctrl+Q"})
        EXPECT_FALSE(run(bad).contains("ok") && run(bad)["ok"].get<bool>()) << bad;
}

TEST_F(WalletPages, StoredDetailsMakeTheFormOpenAndCloseInOneFrame) {
    storeDetails("PayPal");
    openPage("PayPal");
    // No frame runs after this message, so filling the fields, confirming and closing must all
    // happen while it is handled.
    sendMessage(CashOutInfo::OnClickRedeemBtn);
    EXPECT_FALSE(active(form("PayPal")));
    EXPECT_EQ(engine.find(form("PayPal") + "/_all/_accountEMail1")->component<engine::InputField>()->text(),
              "player@example.com");
}

TEST_F(WalletPages, BitcoinDetailsAreConfirmedAndOpenTheSignUpPage) {
    grant("BTC", 1);
    openPage("BTC");
    tap(content("BTC") + "/0");
    run("type " + form("BTC") + "/_all/_accountEMail1 coin@example.com");
    run("type " + form("BTC") + "/_all/_accountEMail2 wallet-1");
    tap(form("BTC") + "/_all/_redeemBtn");
    // The first confirmation only opens the second question; the form closes and the request goes
    // out after the yes button.
    EXPECT_TRUE(active(form("BTC") + "/_reconfirm"));
    EXPECT_EQ(run("find " + form("BTC") + "/_reconfirm/Box/_reconfirmAccount")["text"], "coin@example.com");
    tap(form("BTC") + "/_reconfirm/Box/_reconfirmYesBtn");
    EXPECT_FALSE(active(form("BTC")));
    ASSERT_TRUE(settled());
    EXPECT_EQ(serverRequests(), 1u);
}

TEST_F(WalletPages, TheExchangeCreditsBitcoinOnlyWhenTheServerAcceptsAndOneRequestAtATime) {
    grant("PayPal", 10);
    openPage("BTC");
    const std::string button = content("BTC") + "/RedeemBTCBtn/_redeemBtn";
    EXPECT_EQ(run("find " + content("BTC") + "/RedeemBTCBtn/_redeemText")["text"], "4") << "Index 0 trades tier 3";

    storeDetails("PayPal");
    tap(button);
    tap(button);  // a second tap while the first waits sends nothing
    sendMessage(CashOutInfo::SetPrizeItemList);  // a rebuild meanwhile drops nothing
    ASSERT_TRUE(settled());
    // One exchange moves 4 from PayPal, 10 - 4 = 6, and credits 0.001 BTC. Had the second tap
    // counted, PayPal would stand at 2.
    EXPECT_NEAR(cash("BTC"), 0.001, 1e-12);
    EXPECT_DOUBLE_EQ(cash("PayPal"), 6);
    EXPECT_EQ(serverRequests(), 1u);

    // A request without an answer credits nothing and leaves PayPal as it was while it waits.
    advance(3);
    // Destroying the server leaves the next exchange without an answer, so it stays waiting and
    // neither balance may move.
    server.reset();
    tap(button);
    ASSERT_TRUE(quiet());
    EXPECT_TRUE(Voltrel::CashOut::RedeemRequests::Instance().ExchangeWaiting());
    EXPECT_NEAR(cash("BTC"), 0.001, 1e-12);
    EXPECT_DOUBLE_EQ(cash("PayPal"), 6);

    // Each block trades PayPal tier Index + 3.
    for (const auto& [index, value] : {std::pair{0, 4.0}, std::pair{1, 5.0}}) {
        // These blocks stand outside any page; Index is set after the component is added, and
        // PayPalTier() is asked only then. Index 0 gives tier 3 worth 4, Index 1 gives tier 4
        // worth 5.
        auto& block = engine.createObject("Block" + std::to_string(index)).addComponent<Voltrel::CashOut::RedeemBTCBtn>();
        block.Index = index;
        ASSERT_TRUE(block.PayPalTier());
        EXPECT_DOUBLE_EQ(block.PayPalTier()->value, value);
    }
}

class ThreePayPalTiers : public WalletTest {
protected:
    // Three PayPal tiers have indices 0 to 2, so the first exchange block, which needs tier 0 + 3
    // = 3, has nothing to trade.
    ThreePayPalTiers() : WalletTest(walletConfig(3)) {}
};

TEST_F(ThreePayPalTiers, TheExchangeBlockIsLeftOutWithoutItsPayPalTier) {
    openPage("BTC");
    EXPECT_EQ(listed("BTC"), (std::vector<std::string>{"Header", "0", "1"}));
}

// Price answers of the reference server, or of a stand-in price service.
class BitcoinPrice : public WalletTest {
protected:
    std::string usd() { return run("find " + page("BTC") + "/Box/_usdText")["text"].get<std::string>(); }
};

TEST_F(BitcoinPrice, TheReferenceServerPriceGivesTheDollarValue) {
    // The host is set before the page opens, because opening the page asks for the price.
    engine.singleton<Voltrel::CashOut::CashOutLinks>().priceHost = server->host();
    grant("BTC", 0.5);
    openPage("BTC");
    // The zero text begins with a space, so waiting for a text that begins with the sign itself
    // cannot end on " ≈ 0 USD".
    ASSERT_TRUE(waitFor([&] { return usd().starts_with("≈"); }));
    EXPECT_NE(usd(), " ≈ 0 USD");
}

TEST_F(BitcoinPrice, FailuresAndBrokenAnswersRetryEveryFourSecondsWithOneTimerPerPage) {
    const struct {
        const char* body;
        int status;
        const char* text;  // shown after the failure; null: the text before stays
    } cases[] = {{"{}", 503, " ≈ 0 USD"}, {"not json", 200, nullptr}, {R"({"data": [{"priceUsd": "-3"}]})", 200, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        httplib::Server stand;
        // Each connection closes after one answer, so stopping the server is not held up by a
        // connection kept open.
        stand.set_keep_alive_max_count(1);
        // Atomic because the handler counts on the server's thread while the test reads on its
        // own.
        std::atomic<int> asked{0};
        stand.Get("/v2/assets/bitcoin/markets", [&](const httplib::Request&, httplib::Response& r) {
            ++asked;
            r.status = c.status;
            r.set_content(c.body, "application/json");
        });
        const int port = stand.bind_to_any_port("127.0.0.1");
        std::thread thread([&] { stand.listen_after_bind(); });
        engine.singleton<Voltrel::CashOut::CashOutLinks>().priceHost = "http://127.0.0.1:" + std::to_string(port);
        // A marker text shows whether the answer changed the label: the 503 replaces it with the
        // zero value, the two unusable 200 answers leave it.
        engine.find(page("BTC") + "/Box/_usdText")->component<engine::Text>()->setText("before");
        openPage("BTC");
        ASSERT_TRUE(waitFor([&] { return asked.load() == 1 && engine.web().idle(); }));
        frames(2);
        EXPECT_EQ(usd(), c.text ? c.text : "before");
        // Shown again and again before the retry: still one timer, one request per 4 s.
        for (int i = 0; i < 3; ++i) {
            // Each new showing could start a timer of its own; with one per showing, the count
            // after the wait would exceed 2.
            engine.find(page("BTC"))->setActive(false);
            frames(1);
            openPage("BTC");
        }
        advance(4.1);
        ASSERT_TRUE(waitFor([&] { return asked.load() >= 2 && engine.web().idle(); }));
        // The wait accepts two or more requests, so this exact check is what catches extra timers.
        EXPECT_EQ(asked.load(), 2);
        engine.find(page("BTC"))->setActive(false);
        frames(1);
        // Longer than one retry interval with the page hidden, so a retry still pending runs out
        // before the next case begins.
        advance(5);
        stand.stop();
        // The listener uses the server object and the counter by reference, so it must end before
        // they go out of scope.
        thread.join();
    }
}

}  // namespace
}  // namespace cashouttest
