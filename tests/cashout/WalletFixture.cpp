// Wallet fixture plumbing: the tier configuration, balances, details, videos and the server's request ledger.
#include "tests/cashout/WalletFixture.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "ReviewStore.h"
#include "SqliteDatabase.h"
#include "ads/CAd.h"
#include "ads/CAdBase.h"
#include "cashout/PreferenceKey.h"
#include "cashout/TimestampNetwork.h"
#include "cashout/redeem/RedeemRequests.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "reward/sdk/QivApi.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"

namespace cashouttest {

namespace {

using nlohmann::json;

// Numbers are written as strings, as in the rest of the configuration. With 0 videos the condition
// is still present and is met at once, which differs from a tier with no condition at all.
json tier(const std::string& name, const std::string& value, int videos) {
    json conditions = json::array();
    conditions.push_back({{"name", "show_ad_number"}, {"param", std::to_string(videos)}, {"op", ">="}});
    return {{"item_name", name}, {"value", value}, {"item_conditions", conditions}};
}

// A rule that pays a fixed amount for one event. The event name is what ties the rule to an
// exchange offer, such as "ExBT0" paying 0.001.
json fixedRule(const char* event, const char* amount) {
    return {{"name", "event_with_rate"}, {"pick_condition", "direct"}, {"param", "100"}, {"event", event},
            {"coin_rule_name", "fixed_coin"}, {"coin_num", amount}};
}

// Callers without rules pass json::array(), because a default-made json value would be null and
// not an empty list.
json currency(const char* name, json items, json rules) {
    return {{"currency", name},
            {"is_float", "1"},
            {"item_configs", std::move(items)},
            {"cash_rule", {{"name", "cost_total"}, {"params", {"0,0.001,0.002"}}}},
            {"pop_rules", std::move(rules)}};
}

}  // namespace

// The process id keeps test programs running side by side apart, and the counter does the same for
// fixtures within one process. The first path in a process ends in "_0.db".
ServerDb::ServerDb() {
    static std::atomic<int> counter{0};
    path = (std::filesystem::temp_directory_path() /
            ("wallet_server_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".db"))
               .string();
}

// ServerDb is the first base of WalletTest, so it is destroyed last: the file is removed after the
// CashOutTest part has been torn down.
ServerDb::~ServerDb() { std::filesystem::remove(path); }

// Tier indexes start at 0 but names and prices at 1, so index 0 is "PayPal 1" with a price of 1.
// The tests work out their balances from these prices.
std::string walletConfig(int paypalTiers) {
    json paypal = json::array();
    for (int i = 0; i < paypalTiers; ++i) paypal.push_back(tier("PayPal " + std::to_string(i + 1), std::to_string(i + 1), i == 0 ? 2 : i == 1 ? 0 : 3));
    json btc = json::array();
    for (int i = 0; i < 6; ++i) btc.push_back(tier("BTC " + std::to_string(i), "0.0001", 2));
    const json amazon = json::array({tier("Amazon 1", "1", 2), tier("Amazon 2", "2", 2)});
    json phone = tier("iPhone 12", "1", 5);
    // Appended after the video condition that tier() has put first. The phone panel's bars follow
    // this order: videos, active days, level.
    phone["item_conditions"].push_back({{"name", "active_day"}, {"param", "1"}, {"op", ">="}});
    phone["item_conditions"].push_back({{"name", "cp_level"}, {"param", "3"}, {"op", ">="}});
    // The elements are objects and not name and value pairs, so the braces build an array of four
    // currencies.
    const json currencies = {currency("PayPal", paypal, json::array()), currency("Amazon", amazon, json::array()),
                             currency("iPhone12", json::array({phone}), json::array()),
                             currency("BTC", btc, json::array({fixedRule("ExBT0", "0.001"), fixedRule("ExBT1", "0.002")}))};
    return json{{"isSuccess", true}, {"data", {{"returnType", "pass"}, {"mulit_currency", currencies}}}}.dump();
}

namespace {

// Puts the ledger's path before the caller's own options, so every wallet test runs its server on
// its own file.
std::vector<std::string> withDb(std::vector<std::string> args, const std::string& db) {
    args.insert(args.begin(), {"--db", db});
    return args;
}

}  // namespace

// Bases are built in the order they are declared, so ServerDb has already made its path when the
// CashOutTest arguments read it. The wait below uses EXPECT because the ASSERT macros cannot
// return from a constructor.
WalletTest::WalletTest(const std::string& config, std::vector<std::string> serverArgs, double postTimeout)
    : CashOutTest(config, 1, withDb(std::move(serverArgs), ServerDb::path), postTimeout) {
    // Every redeem date is a network time: stamps made on the device clock before the answer would be off by the
    // simulated clock's distance from the server's.
    EXPECT_TRUE(waitFor([] { return Voltrel::CashOutGame::TimestampNetwork::instance().hasServerTime(); }));
}

// Every name other than Amazon and BTC ends at the PayPal view, including "iPhone12".
Voltrel::MessageName openView(const std::string& currency) {
    if (currency == "Amazon") return Voltrel::CashOutInfo::OpenAmazonView;
    if (currency == "BTC") return Voltrel::CashOutInfo::OpenBTCView;
    return Voltrel::CashOutInfo::OpenPaypalView;
}

// Adds to the balance and does not set it: 0.5 followed by 10 gives 10.5. The refresh goes out
// afterwards, so its listeners read the new amount.
void WalletTest::grant(const std::string& c, double value) {
    QivNS::QivApi::AddCashWithType(QivNS::CoinRuleType::Fixed, c, value);
    Voltrel::MessageCenter::DispatchMessage(Voltrel::CashOutInfo::RefreshCash);
}

// Writes the details straight to the preferences, without going through the form.
void WalletTest::storeDetails(const std::string& c) {
    engine.prefs().setString(Voltrel::CashOut::PreferenceKey::EMail(c), "player@example.com");
    engine.prefs().setString(Voltrel::CashOut::PreferenceKey::Account(c), "player-account");
}

// The preference must be set before the message goes out, or the PayPal view could stop at the
// waiting panel. It is set for every currency, and the two frames give the page time to build its
// list.
void WalletTest::openPage(const std::string& c) {
    engine.prefs().setInt("CashOutPaypalView", 1);
    Voltrel::MessageCenter::DispatchMessage(openView(c));
    frames(2);
}

// Skips rows already marked for destruction, which can remain in the scene after the list is
// rebuilt. A missing list gives an empty result.
std::vector<std::string> WalletTest::listed(const std::string& c) {
    std::vector<std::string> names;
    engine::SceneObject* list = engine.find(content(c));
    if (!list) return names;
    for (const auto& child : list->children())
        if (!child->destroyPending() && child->activeSelf()) names.push_back(child->name());
    return names;
}

void WalletTest::watchVideo() {
    run("ads next reward");
    bool paid = false;
    Voltrel::Ad::CAd::Ad().ShowRewardAd("CurrencyConditionView", "RefreshAdvertising", [&paid] { paid = true; }, [] {}, [] {});
    // The reward may arrive while the ad is still running, so the loop also waits for the ad to
    // finish before another one is shown. It gives up after 600 frames, and the check below
    // reports a reward that never came.
    for (int i = 0; i < 600 && (!paid || run("ads state")["inProgress"].get<bool>()); ++i) frames(1);
    EXPECT_TRUE(paid);
}

// Watches the exchange and a fixed set of tiers only. A test that redeems another one, such as
// PayPal 2, has to wait on that tier itself.
bool WalletTest::settled() {
    return waitFor([] {
        auto& requests = Voltrel::CashOut::RedeemRequests::Instance();
        return !requests.ExchangeWaiting() && !requests.Waiting("PayPal", 0) && !requests.Waiting("PayPal", 1) &&
               !requests.Waiting("PayPal", 1000) && !requests.Waiting("Amazon", 0) && !requests.Waiting("BTC", 0);
    });
}

// Unlike settled(), this can succeed while a redeem is still unanswered: it needs only an idle
// connection and no outstanding durable waits in the preferences.
bool WalletTest::quiet() {
    return waitFor([this] { return engine.web().idle() && engine.prefs().durableWaits() == 0; });
}

// An object that does not exist counts as inactive, so a false result does not prove that the path
// is right.
bool WalletTest::active(const std::string& path) {
    engine::SceneObject* object = engine.find(path);
    return object && object->activeInHierarchy();
}

std::string WalletTest::stored(const std::string& key) {
    return engine.prefs().hasKey(key) ? engine.prefs().getString(key) : std::string("<absent>");
}

// Walks the whole scene from its roots with a list of its own in place of recursion. A toast
// counts only if it and its parents are active and its first text equals the given one exactly.
int WalletTest::tips(const std::string& text) {
    int count = 0;
    std::vector<engine::SceneObject*> todo = engine.roots();
    while (!todo.empty()) {
        engine::SceneObject* object = todo.back();
        todo.pop_back();
        if (object->name() == "TipsUI" && object->activeInHierarchy())
            if (auto* shown = object->componentInChildren<engine::Text>(); shown && shown->text() == text) ++count;
        for (const auto& child : object->children()) todo.push_back(child.get());
    }
    return count;
}

// Counts rejected and withdrawn requests too, so the number never drops when a request is given
// back.
size_t WalletTest::serverRequests() { return serverStates().size(); }

// Reads the ledger file itself and not the app's view of it, opening it anew on each call to see
// what the server has stored by then.
std::vector<std::string> WalletTest::serverStates() {
    rewardserver::SqliteDatabase database(ServerDb::path);
    rewardserver::ReviewStore store(database, 0, [] { return 0LL; });
    std::vector<std::string> states;
    for (const auto& listed : store.RequestsOf("device-1")) states.push_back(listed.state);
    return states;
}

// Changes only the ledger. The app learns of the new state when it next settles with the server,
// so a test has to start that itself.
void WalletTest::setServerState(const std::string& reviewId, const std::string& state) {
    rewardserver::SqliteDatabase database(ServerDb::path);
    rewardserver::ReviewStore store(database, 0, [] { return 0LL; });
    EXPECT_TRUE(store.SetState(reviewId, state)) << reviewId << " " << state;
}

}  // namespace cashouttest
