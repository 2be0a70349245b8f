// Module start-up, server time and redeem against brixel-reward-server on loopback.
// Retry waits run on simulated game time; only the HTTP round trips are real.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "QivAppRun.h"
#include "RewardServerProcess.h"
#include "engine/core/Log.h"
#include "reward/sdk/QivApi.h"

namespace QivNS {
namespace {

using testing_support::RewardServerProcess;
namespace fs = std::filesystem;

// A loopback port where no server is expected, so requests fail without leaving the machine.
constexpr const char* unreachableHost = "http://127.0.0.1:1";

// A file that is missing or cannot be opened gives an empty string, not an error. The polling
// tests below rely on this while they wait for the copy to be written.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is closed at the end of the statement, so the whole text has been handed to
// the file system when the function returns. Earlier contents are replaced.
void writeFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

using Device = testing_support::TestDevice;

// Counts log lines containing a text, e.g. one "read to send" per configuration round.
struct LogCounter {
    std::string text;
    // Atomic, so that lines logged from another thread can be counted while the test reads the
    // number.
    std::atomic<int> count{0};
    int id;
    explicit LogCounter(std::string what) : text(std::move(what)) {
        // The observer holds this, so it must not outlive the counter; the destructor removes it.
        // The text is set before the registration and is ready for the first line that arrives.
        id = engine::Log::addObserver([this](const std::string& line) {
            if (line.find(text) != std::string::npos) ++count;
        });
    }
    ~LogCounter() { engine::Log::removeObserver(id); }
};

// The tests' app run, with the start's load expected to finish.
struct AppRun : testing_support::QivAppRun {
    AppRun(const Device& device, const std::string& host, std::string key = RewardServerProcess::key)
        : QivAppRun(device.folder, host, {"", std::move(key)}) {}
    AppRun(const Device& device, const std::string& host, QivSettings settings)
        : QivAppRun(device.folder, host, std::move(settings)) {}

    // Hides the base method of the same name. EXPECT_TRUE, unlike ASSERT_TRUE, lets the function
    // go on and return the outcome, so the caller's own checks still run and tell more about a
    // start that did not finish.
    Outcome start() {
        Outcome outcome = QivAppRun::start();
        EXPECT_TRUE(outcome.finished);
        return outcome;
    }
};

// The configuration shipped with the server doubles as a good device copy. It holds five
// currencies, a number that later tests count on.
std::string goodCopyText() { return readFile(fs::path(BRIXEL_SOURCE_DIR) / "rewardserver/default_config.json"); }

TEST(QivSdkServer, GoodConfigurationOpensAndWritesTheCopy) {
    RewardServerProcess server{{"--fixed-time", "1600000000123"}};
    ASSERT_TRUE(server.running());
    Device device;
    AppRun run{device, server.host()};
    LogCounter rounds{"read to send"};
    EXPECT_EQ(QivApi::GetQivStatus(), QivStatus::NOT_INIT);

    const auto outcome = run.start();
    EXPECT_EQ(QivApi::GetQivStatus(), QivStatus::QIV_OPEN);
    EXPECT_EQ(outcome.opened, 1);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(rounds.count, 1);
    ASSERT_TRUE(fs::exists(device.copy()));
    EXPECT_EQ(QivConfig::Parse(readFile(device.copy()))->GetAllCurrency(),
              (std::vector<std::string>{"PayPal", "Amazon", "BTC", "iPhone12", "Diamond"}));
    // An open module reports two events. A start that ends closed reports qiv_open alone, as the
    // test of the closed configuration shows.
    EXPECT_EQ(run.uploads, (std::vector<std::string>{"qiv_open", "qiv_status"}));

    ASSERT_TRUE(run.settle());
    EXPECT_EQ(QivApi::GetDayActive(), 1);  // the start's own time request came back

    ASSERT_TRUE(QivApi::GetAllItems("PayPal"));
    EXPECT_EQ(QivApi::GetQivItemByIndex("PayPal", 0)->value, 5);
    // An index past the end and an unknown currency both give an empty result, so callers must
    // test it before they dereference it.
    EXPECT_FALSE(QivApi::GetQivItemByIndex("PayPal", 99));
    EXPECT_FALSE(QivApi::GetAllItems("Gold"));
    EXPECT_EQ(QivApi::GetAllItems("Diamond")->size(), 2u) << "one item for each diamond offer";
    CanShowResult offer = QivApi::ShowCollectWithEvent("PayPal", "PayPal");
    ASSERT_TRUE(offer.canShow) << offer.reason;
    EXPECT_GE(offer.value, 0.5);
    // The caller may change the amount of an offer before collecting it, here by doubling. The
    // balance was 0, so it must equal the doubled value exactly.
    offer.value *= 2;
    QivApi::CollectCash(offer);
    EXPECT_EQ(QivApi::GetCash("PayPal"), offer.value);
}

TEST(QivSdkServer, UnreachableOnAFirstStartClosesAfterThreeRounds) {
    Device device;
    AppRun run{device, unreachableHost};
    run.holdTimeWhileWaiting = true;
    LogCounter rounds{"read to send"};
    const auto outcome = run.start();
    EXPECT_EQ(QivApi::GetQivStatus(), QivStatus::QIV_CLOSE);
    EXPECT_EQ(outcome.failures, (std::vector<std::string>{"did not pass the rule"}));
    EXPECT_EQ(rounds.count, 3);
    // The waits lie between the rounds only: three rounds have two gaps of 10 s, so at least 20 s
    // pass and none is added after the last failure.
    EXPECT_GE(run.scheduler.now(), 20.0);
    EXPECT_LT(run.scheduler.now(), 25.0);  // two waits of 10 s plus the frames of each round
    EXPECT_FALSE(fs::exists(device.copy()));
    EXPECT_EQ(QivApi::ShowCollectWithEvent("PayPal", "PayPal").reason, "qivsdk is not init");
    EXPECT_TRUE(QivApi::GetAllCurrency().empty());
}

TEST(QivSdkServer, UnreachableOnALaterStartOpensFromTheCopyAtOnce) {
    Device device;
    writeFile(device.copy(), goodCopyText());
    AppRun run{device, unreachableHost};
    run.holdTimeWhileWaiting = true;
    LogCounter rounds{"read to send"};
    const auto outcome = run.start();
    EXPECT_EQ(QivApi::GetQivStatus(), QivStatus::QIV_OPEN);
    EXPECT_EQ(outcome.opened, 1);
    // A single round and less than one wait of game time: with a copy at hand, the failed request
    // is not retried before the module opens.
    EXPECT_EQ(rounds.count, 1);
    // Opened without waiting for a retry round (however long the copy took to read on a busy machine).
    EXPECT_LT(run.scheduler.now(), QivConfigManager::waitSeconds);
}

// The same bad answer meets two devices. The one with a copy opens from it and keeps it byte for
// byte; the fresh one has nothing to open from, closes, and must not end up with the error page as
// its copy.
TEST(QivSdkServer, AnErrorPageIsNeverWrittenToTheCopy) {
    RewardServerProcess server{{"--error-page"}};
    ASSERT_TRUE(server.running());
    Device device;
    const std::string copy = goodCopyText();
    writeFile(device.copy(), copy);
    AppRun run{device, server.host()};
    run.start();
    EXPECT_EQ(QivApi::GetQivStatus(), QivStatus::QIV_OPEN);
    EXPECT_EQ(readFile(device.copy()), copy);

    Device fresh;
    AppRun firstRun{fresh, server.host()};
    firstRun.start();
    EXPECT_EQ(QivApi::GetQivStatus(), QivStatus::QIV_CLOSE);
    EXPECT_FALSE(fs::exists(fresh.copy()));
}

TEST(QivSdkServer, NotSuccessReplacesAnOlderGoodCopyAndClosesFromTheNextStartOn) {
    Device device;
    const fs::path closedConfig = device.folder / "closed.json";
    writeFile(closedConfig, R"({"isSuccess": false})");
    RewardServerProcess server{{"--config", closedConfig.string()}};
    ASSERT_TRUE(server.running());
    writeFile(device.copy(), goodCopyText());
    {
        // The inner block ends this run before the next one starts on the same folder, as an app
        // that is closed and opened again.
        AppRun run{device, server.host()};
        run.start();
        EXPECT_EQ(QivApi::GetQivStatus(), QivStatus::QIV_OPEN) << "the copy opens the module before the server answers";
        // The start has already finished when the answer arrives, so the run has to be kept going
        // until the copy holds exactly the new text. A missing or half-written file simply does
        // not match yet.
        EXPECT_TRUE(run.runUntil([&] { return readFile(device.copy()) == R"({"isSuccess": false})"; }));
    }
    // With no server to ask, the outcome can only come from the copy. A copy that says isSuccess
    // false closes the module just as a first start without an answer does.
    AppRun next{device, unreachableHost};
    const auto outcome = next.start();
    EXPECT_EQ(QivApi::GetQivStatus(), QivStatus::QIV_CLOSE);
    EXPECT_EQ(outcome.failures, (std::vector<std::string>{"did not pass the rule"}));
    EXPECT_EQ(next.uploads, (std::vector<std::string>{"qiv_open"}));
}

TEST(QivSdkServer, AServerSlowToAnswerOnALaterStartOpensFromTheCopyAtOnceAndItsAnswerReplacesTheCopy) {
    Device device;
    const fs::path served = device.folder / "served.json";
    nlohmann::json document = nlohmann::json::parse(goodCopyText());
    // Dropping one entry makes the served document recognisable: five currencies mean the old
    // copy, four mean the server's answer.
    document["data"]["mulit_currency"].erase(1);  // the server now serves one currency fewer than the copy has
    writeFile(served, document.dump());
    RewardServerProcess server{{"--config", served.string(), "--hold-config", "4000"}};
    ASSERT_TRUE(server.running());
    writeFile(device.copy(), goodCopyText());
    AppRun run{device, server.host()};
    // Measured on the real clock, since the server's delay is real too. The start must be done
    // within two seconds, well before the held answer is released.
    const auto began = std::chrono::steady_clock::now();
    const auto outcome = run.start();
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2));
    EXPECT_EQ(QivApi::GetQivStatus(), QivStatus::QIV_OPEN);
    EXPECT_EQ(outcome.opened, 1);
    EXPECT_EQ(QivApi::GetAllCurrency().size(), 5u) << "this run plays with the copy";
    EXPECT_TRUE(run.runUntil([&] {
        const auto copy = QivConfig::Parse(readFile(device.copy()));
        // The null check covers the moments when the file cannot be parsed, for instance while it
        // is being replaced.
        return copy && copy->GetAllCurrency().size() == 4;
    })) << "the late answer is the copy for the next start";
    EXPECT_EQ(outcome.opened, 1) << "the late answer does not open the module a second time";
}

TEST(QivSdkServer, InitTwiceStartsOnceAndCallsTheLatestCallbacks) {
    RewardServerProcess server;
    ASSERT_TRUE(server.running());
    Device device;
    AppRun run{device, server.host()};
    LogCounter rounds{"read to send"};
    int first = 0, second = 0;
    // Init is called directly here, not through run.start(), because the test needs two sets of
    // callbacks of its own. The second call comes while the module is still INITING: it replaces
    // the callbacks but sends no second configuration request.
    QivApi::Init({}, [&](const QivConfig&) { ++first; }, [](const std::string&) {});
    QivApi::Init({}, [&](const QivConfig&) { ++second; }, [](const std::string&) {});
    ASSERT_TRUE(run.runUntil([] { return QivApi::GetQivStatus() != QivStatus::INITING; }));
    EXPECT_EQ(QivApi::GetQivStatus(), QivStatus::QIV_OPEN);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(rounds.count, 1);
}

TEST(QivSdkServer, AnAcceptedRedeemLowersTheBalanceAndKeepsTheReviewId) {
    RewardServerProcess server;
    ASSERT_TRUE(server.running());
    Device device;
    AppRun run{device, server.host()};
    run.start();
    ASSERT_EQ(QivApi::GetQivStatus(), QivStatus::QIV_OPEN);
    // The first PayPal item costs 5, so 7 covers it and 2 must be left after the server accepts.
    QivApi::AddCashWithType(CoinRuleType::Fixed, "PayPal", 7);
    // Both counters are registered before the request goes out, so an address or account written
    // in clear to the log at any point of the redeem would be counted.
    LogCounter clearEmail{"player@example.com"};
    LogCounter clearAccount{"paypal-account-42"};

    std::string reviewId;
    std::int64_t timestamp = 0;
    QivApi::SendReviewByItem("player@example.com", "paypal-account-42", *QivApi::GetQivItemByIndex("PayPal", 0),
                             [&](const std::string& id, std::int64_t at) { reviewId = id, timestamp = at; },
                             [](long code, const std::string& message) { ADD_FAILURE() << code << " " << message; });
    ASSERT_TRUE(run.runUntil([&] { return !reviewId.empty(); }));
    EXPECT_EQ(QivApi::GetCash("PayPal"), 2);
    EXPECT_GT(timestamp, 1600000000);
    // Each accepted id is stored with a comma in front, so a first redeem leaves ",id" and not the
    // bare id.
    EXPECT_EQ(run.sdk->store().GetString(QivAchievementManager::REVIEW_ID, ""), "," + reviewId);
    EXPECT_EQ(clearEmail.count, 0);
    EXPECT_EQ(clearAccount.count, 0);
}

TEST(QivSdkServer, ARefusedRedeemChangesNothing) {
    RewardServerProcess server;
    ASSERT_TRUE(server.running());
    Device device;
    AppRun run{device, server.host()};
    run.start();
    ASSERT_EQ(QivApi::GetQivStatus(), QivStatus::QIV_OPEN);
    // A balance of 3 is short of the item's 5, which is what the server refuses.
    QivApi::AddCashWithType(CoinRuleType::Rand, "PayPal", 3);
    // A snapshot of the whole store, not just of the balance: the comparison at the end also
    // catches a review id or any other key written along the way.
    const auto before = run.sdk->store().GetAll();

    long code = 0;
    std::string message;
    QivApi::SendReviewByItem("a@b.c", "acct", *QivApi::GetQivItemByIndex("PayPal", 0),
                             [](const std::string&, std::int64_t) { ADD_FAILURE() << "accepted"; },
                             [&](long c, const std::string& m) { code = c, message = m; });
    ASSERT_TRUE(run.runUntil([&] { return !message.empty(); }));
    EXPECT_EQ(code, -1);
    EXPECT_EQ(message, "review is not pass right now.balance is below the item value");
    EXPECT_EQ(run.sdk->store().GetAll(), before);
}

TEST(QivSdkServer, ServerTimeIsWholeSecondsAndAnswersEachRequestOnce) {
    RewardServerProcess server{{"--fixed-time", "1600000000123"}};
    ASSERT_TRUE(server.running());
    Device device;
    AppRun run{device, server.host()};
    // Lists, not single values, so that an answer delivered twice to the same request would show
    // as a second entry. The fixed 1600000000123 ms must arrive as 1600000000, with the fraction
    // cut off.
    std::vector<std::int64_t> first, second;
    const auto owner = std::make_shared<int>(0);
    QivApi::GetTimestampFromNetwork(owner, [&](std::int64_t s) { first.push_back(s); }, [](long, const std::string&) {});
    QivApi::GetTimestampFromNetwork(owner, [&](std::int64_t s) { second.push_back(s); }, [](long, const std::string&) {});
    ASSERT_TRUE(run.settle());
    EXPECT_EQ(first, std::vector<std::int64_t>{1600000000});
    EXPECT_EQ(second, std::vector<std::int64_t>{1600000000});
    // No start was made in this test, so the time answers alone count the day, and two of them on
    // one day still count it once.
    EXPECT_EQ(QivApi::GetDayActive(), 1);
}

TEST(QivSdkServer, QueriesBeforeTheModuleOpensAreRefusedAndCreditNothing) {
    // At this point no run has been created. The calls must answer with a refusal and a zero
    // balance all the same, because game code may ask before the module exists.
    EXPECT_EQ(QivApi::ShowCollectWithEvent("PayPal", "FlyPP").reason, "qivsdk is not init");
    EXPECT_EQ(QivApi::GetCash("PayPal"), 0);
    Device device;
    AppRun run{device, unreachableHost};
    const CanShowResult refused = QivApi::ShowCollectWithEvent("PayPal", "FlyPP");
    EXPECT_FALSE(refused.canShow);
    EXPECT_EQ(refused.reason, "qivsdk is not init");
    QivApi::CollectCash(refused);
    EXPECT_EQ(QivApi::GetCash("PayPal"), 0);
    // Balances are stored under this prefix plus the currency name. A refused result that was
    // credited without a currency would land under the bare prefix, where GetCash("PayPal") would
    // not notice it.
    EXPECT_EQ(run.sdk->store().GetAll().count("QIV_cash_amount_"), 0u);
}

}  // namespace
}  // namespace QivNS

namespace QivNS {
namespace {

TEST(QivSdkServer, AnUnreadableBalanceIsKeptAndReportedThroughAnalytics) {
    Device device;
    AppRun run{device, unreachableHost};
    // A decimal comma is still readable and gives 1.5 without a report, while "12..5" is not a
    // number in any reading.
    run.prefs.setString("QIV_cash_amount_PayPal", "1,5");
    run.prefs.setString("QIV_cash_amount_Amazon", "12..5");
    EXPECT_EQ(QivApi::GetCash("PayPal"), 1.5);
    EXPECT_TRUE(run.uploads.empty());
    EXPECT_EQ(QivApi::GetCash("Amazon"), 0);
    // The unreadable balance counts as 0, so adding 1 gives 1. The credit overwrites the old text,
    // which is why that text must survive under the _unreadable key.
    QivApi::AddCashWithType(CoinRuleType::Fixed, "Amazon", 1);
    EXPECT_EQ(QivApi::GetCash("Amazon"), 1);
    EXPECT_EQ(run.prefs.getString("QIV_cash_amount_Amazon_unreadable"), "12..5");
    // The Amazon balance is used three times above, yet the report goes out once.
    EXPECT_EQ(run.uploads, std::vector<std::string>{"qiv_unreadable_value"});
}

}  // namespace
}  // namespace QivNS
