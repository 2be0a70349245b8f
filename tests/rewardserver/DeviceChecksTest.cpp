// The server's own checks of redeem requests, through the game's port and the console's API on both back ends.
#include <gtest/gtest.h>

#include "InProcessServer.h"
#include "StorageBackends.h"
#include "rewardserver/DeviceChecks.h"

namespace {

using nlohmann::json;
using rewardserver::DeviceChecks;
using testing_support::InProcessServer;

// Sent by shown() when it reads a stored request back through the console's API.
const httplib::Headers bearer = {{"Authorization", std::string("Bearer ") + testing_support::testAdminToken}};

// Each test runs once per storage back end, whose name is the parameter. A test calls start()
// before submit() or shown(), because both clients are null until then.
class DeviceChecksTest : public testing::TestWithParam<std::string> {
  protected:
    // Returns null when the back end gives no database, so tests assert the result before going
    // on. The adjust callback runs before the server is built, so its options hold from the first
    // request. The caller owns the server; the clients stay in the fixture and point at whichever
    // server was started last.
    std::unique_ptr<InProcessServer> start(const std::function<void(rewardserver::ServerOptions&)>& adjust = {}) {
        const std::string db = testing_support::NewDatabaseText(GetParam());
        if (db.empty()) return nullptr;
        auto options = testing_support::serverOptions(db);
        if (adjust) adjust(options);
        auto server = std::make_unique<InProcessServer>(options);
        game = std::make_unique<httplib::Client>("127.0.0.1", server->port);
        console = std::make_unique<httplib::Client>(server->consoleClient());
        return server;
    }
    // The game's answer to a redeem, decrypted.
    json submit(const json& cashInfo, const json& achievement = json::object(), const std::string& device = "device-1") {
        const auto cipher = QivNS::QivCipher::Create(testing_support::testKey);
        // The defaults make an ordinary claim on the $5 tier with a balance of 7. Account and
        // e-mail are built from the device name, so two devices share a payout only where a test
        // overrides one of them.
        json info = {{"amount", 7}, {"paypalAccount", "acct-" + device}, {"email", device + "@example.com"},
                     {"itemName", "PayPal $5"}, {"itemValue", 5}, {"itemCurrency", "PayPal"}};
        // Replaces just the keys given: {"amount", 5} changes the balance and leaves the item as
        // it is.
        info.update(cashInfo);
        const json body = {{"deviceId", device}, {"gameId", "brixel"}, {"cashInfo", info}, {"achievement", achievement}};
        const auto answer = game->Post("/submitV2_1", cipher->Encrypt(body.dump()), "text/plain");
        // Refusals come with status 200 too, so the verdict is read from isSuccess in the
        // decrypted body.
        EXPECT_TRUE(answer && answer->status == 200) << (answer ? answer->status : -1);
        return json::parse(answer ? cipher->Decrypt(answer->body).value_or("null") : "null", nullptr, false);
    }
    // A request as the console's API shows it.
    json shown(const json& answer) {
        // A refused request has no review id to look up, which fails here with the whole answer
        // printed.
        const std::string id = answer.is_object() && answer.contains("data") ? answer["data"].value("reviewId", "") : "";
        EXPECT_FALSE(id.empty()) << answer.dump();
        const auto page = console->Get("/requests/" + id, bearer);
        return page && page->status == 200 ? json::parse(page->body) : json();
    }
    // Indexing a const null by key is not allowed, so an answer the console could not show becomes
    // an empty list.
    std::vector<std::string> flagsOf(const json& answer) {
        const json request = shown(answer);
        return request.is_object() ? request["flags"].get<std::vector<std::string>>() : std::vector<std::string>{};
    }
    std::unique_ptr<httplib::Client> game, console;
};

// All six requests come from one device. Since each lists the earlier ids as deducted, a balance
// that is still 5 means another 5 was earned since the request before.
TEST_P(DeviceChecksTest, ForgedReviewIdsAreAcceptedByTheLedgerButEachLaterRequestIsFlagged) {
    auto server = start();
    ASSERT_TRUE(server);
    // The forger reports a balance of 5 every time and lists every earlier id as already deducted.
    std::string ids;
    std::vector<json> answers;
    // The counters stay the same throughout, so they report no further play that could account for
    // the new earnings.
    const json counters = {{"QIV_active_day", "3"}, {"QIV_show_ad_number", "40"}};
    for (int i = 0; i < 6; ++i) {
        json achievement = counters;
        achievement["QIV_review_ids"] = ids;
        answers.push_back(submit({{"amount", 5}}, achievement));
        ASSERT_TRUE(answers.back().value("isSuccess", false)) << answers.back().dump();
        // The list grows from "" to ",id1" to ",id1,id2", so each request names every one before
        // it.
        ids += "," + answers.back()["data"]["reviewId"].get<std::string>();
    }
    EXPECT_EQ(flagsOf(answers[0]), std::vector<std::string>{});  // nothing to compare the first with
    for (size_t i = 1; i < answers.size(); ++i)
        EXPECT_EQ(flagsOf(answers[i]), std::vector<std::string>{DeviceChecks::earningsFlag}) << i;
    // The detail says what was earned and what could have been.
    const json second = shown(answers[1]);
    // The expected text is 41 characters long; the rest of the detail is not compared.
    EXPECT_EQ(second["flagDetails"][0]["detail"].get<std::string>().substr(0, 41),
              "earned 5 since the previous request, more") << second.dump();
    EXPECT_TRUE(second["flagged"]);
}

TEST_P(DeviceChecksTest, AnItemThatIsNoServedTierIsRefusedWithTheGamesRefusalAnswer) {
    auto server = start();
    ASSERT_TRUE(server);
    struct Case {
        const char* what;
        json cashInfo;
        bool accepted;
    };
    // Each entry is laid over submit()'s defaults. The second keeps the name "PayPal $5" but asks
    // for 50, with a balance of 60 so that the amount is covered. "AllAmount" has to equal the
    // balance: 6.5 of 6.5 passes, 6 of 6.5 does not.
    const Case cases[] = {
        {"a served tier", json::object(), true},
        {"another value under the tier's name", {{"itemValue", 50}, {"amount", 60}}, false},
        {"a name no tier has", {{"itemName", "PayPal $7"}, {"itemValue", 7}}, false},
        {"the tier under another currency", {{"itemCurrency", "Amazon"}}, false},
        {"the whole balance", {{"itemName", "AllAmount"}, {"itemValue", 6.5}, {"amount", 6.5}}, true},
        {"less than the whole balance", {{"itemName", "AllAmount"}, {"itemValue", 6}, {"amount", 6.5}}, false},
    };
    int device = 0;
    for (const Case& c : cases) {
        // A new device for each case keeps one case's request out of the next one's history.
        const json answer = submit(c.cashInfo, json::object(), "device-" + std::to_string(device++));
        // The fallback is the opposite of what is expected, so an answer without isSuccess fails
        // in either direction.
        EXPECT_EQ(answer.value("isSuccess", !c.accepted), c.accepted) << c.what << " " << answer.dump();
        if (!c.accepted) {
            EXPECT_EQ(answer.value("msg", ""), DeviceChecks::unknownItem) << c.what;
        }
    }
    // A tier of a version served before the replacement still counts: players may hold it.
    json config = json::parse(server->server.configs().Current().document);
    // Only the name changes; the late device below still asks for the old name and the new device
    // for the new one.
    config["data"]["mulit_currency"][0]["item_configs"][0]["item_name"] = "PayPal $5 new";
    ASSERT_TRUE(server->server.configs().Replace(config.dump(), "renamed", true).accepted);
    EXPECT_TRUE(submit(json::object(), json::object(), "device-late").value("isSuccess", false));
    EXPECT_TRUE(submit({{"itemName", "PayPal $5 new"}}, json::object(), "device-new").value("isSuccess", false));
}

TEST_P(DeviceChecksTest, FlagsActiveDaysSharedPayoutAndRequestRate) {
    // A limit of 2 lets the third request of device-c be the first one over it.
    auto server = start([](rewardserver::ServerOptions& options) { options.requestsPerHour = 2; });
    ASSERT_TRUE(server);
    // "PayPal $100" needs 3 active days; 1 is reported.
    const json early = shown(submit({{"itemName", "PayPal $100"}, {"itemValue", 100}, {"amount", 100}},
                                    {{"QIV_active_day", "1"}, {"QIV_show_ad_number", "900"}}, "device-a"));
    // Comparing the whole list also shows that no other flag was raised.
    EXPECT_EQ(early["flags"], json({DeviceChecks::activeDayFlag}));
    EXPECT_EQ(early["flagDetails"][0]["detail"], "the tier needs 3 active days; the game reports 1");
    // Another device pays to the same e-mail (in other letters' case).
    const json shared = shown(submit({{"email", "DEVICE-A@example.com"}}, {{"QIV_active_day", "5"}}, "device-b"));
    // Only the e-mail matches here: the accounts are acct-device-a and acct-device-b.
    EXPECT_EQ(shared["flags"], json({DeviceChecks::sharedPayoutFlag}));
    EXPECT_EQ(shared["flagDetails"][0]["detail"], "the same e-mail or account is used on device-a");
    // Three requests of one device within the hour, each deducted before the next: the third is one too many.
    std::string ids;
    for (int i = 0; i < 3; ++i) {
        // The balance goes 15, 10, 5, falling by the 5 of each request already listed as deducted.
        // Nothing new is earned in between, so the earnings flag stays out of the way of the rate
        // check.
        const json answer =
            submit({{"amount", 15 - 5 * i}}, {{"QIV_active_day", "5"}, {"QIV_review_ids", ids}}, "device-c");
        EXPECT_EQ(flagsOf(answer), i < 2 ? std::vector<std::string>{}
                                         : std::vector<std::string>{DeviceChecks::requestRateFlag}) << i;
        ids += "," + answer["data"]["reviewId"].get<std::string>();
    }
    // Stored with the request: where it came from. Flagged requests wait for review like every other.
    EXPECT_EQ(early["clientAddress"], "127.0.0.1");
    EXPECT_EQ(early["state"], "pending");
}

TEST_P(DeviceChecksTest, TheHarderThresholdRefusesOutrightOnlyWhenSet) {
    const json forged = {{"amount", 90000}};
    const json counters = {{"QIV_active_day", "1"}};
    {
        // The block ends this server before the second one starts and start() replaces the
        // clients.
        auto server = start();
        ASSERT_TRUE(server);
        // Off by default: flagged only.
        EXPECT_EQ(flagsOf(submit(forged, counters)), std::vector<std::string>{DeviceChecks::claimFlag});
    }
    auto server = start([](rewardserver::ServerOptions& options) { options.refuseFactor = 2; });
    ASSERT_TRUE(server);
    // The same claim that was only flagged above is now refused. The fair device below reports the
    // same counters with a balance of 7 and passes, so it is the amount that decides.
    const json answer = submit(forged, counters);
    EXPECT_FALSE(answer.value("isSuccess", true));
    EXPECT_EQ(answer.value("msg", ""), DeviceChecks::beyondCeiling);
    EXPECT_TRUE(submit(json::object(), counters, "device-fair").value("isSuccess", false));
}

TEST_P(DeviceChecksTest, AValueHoldingNulIsRefusedWithTheEncryptedAnswerNeverABareError) {
    auto server = start();
    ASSERT_TRUE(server);
    // The lengths are given because a string built from the literal alone would end at the first
    // NUL, leaving "a" of the e-mail. In the JSON text the NUL is written as an escape, so it
    // appears only once the server has parsed the body.
    for (const json& cashInfo : {json{{"email", std::string("a\0b@example.com", 15)}},
                                 json{{"itemName", std::string("PayPal $5\0", 10)}}}) {
        const json answer = submit(cashInfo);
        EXPECT_FALSE(answer.value("isSuccess", true)) << answer.dump();
        EXPECT_EQ(answer.value("msg", ""), "a value holds a NUL character");
    }
    // Here the NUL is in a key of the achievement, not in a value.
    EXPECT_FALSE(submit(json::object(), {{std::string("QIV_\0x", 6), "1"}}).value("isSuccess", true));
    const auto cipher = QivNS::QivCipher::Create(testing_support::testKey);
    // The settle path has to give the same encrypted refusal as the redeem path.
    const auto settle = game->Post("/settleV2_1", cipher->Encrypt(json{{"deviceId", std::string("d\0", 2)}}.dump()),
                                   "text/plain");
    ASSERT_TRUE(settle);
    EXPECT_EQ(settle->status, 200);
    EXPECT_EQ(json::parse(cipher->Decrypt(settle->body).value_or("null"))["msg"], "a value holds a NUL character");
    // None of the refused requests may leave a stored review behind.
    EXPECT_EQ(server->server.reviews().Count(), 0);
}

BRIXEL_ON_EACH_BACKEND(DeviceChecksTest);

}  // namespace
