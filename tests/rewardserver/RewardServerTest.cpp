// The encrypted POST routes as the HTTP layer hands them their bodies: settle answers and refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "rewardserver/RewardServer.h"

namespace rewardserver {
namespace {

using nlohmann::json;
// Calls the server's POST handler directly, without a socket, and checks both the status and the
// decrypted answer. Routes owns a server and a cipher built from the same key, so a test encrypts
// a body, hands it over and reads the reply as the game would. Each test builds its own Routes,
// and the requests it submits then drive what the settle and withdraw routes answer.
constexpr const char* key = "Brixel-Test-Key!";

struct Routes {
    // The lambda runs at once, so the options are complete before the server is constructed from
    // them.
    RewardServer server{[] {
        ServerOptions options;
        options.key = key;
        options.configFile = std::string(BRIXEL_SOURCE_DIR) + "/rewardserver/default_config.json";
        return options;
    }()};
    QivNS::QivCipher cipher = *QivNS::QivCipher::Create(key);

    RewardServer::Reply post(const std::string& path, const json& body) {
        return server.HandlePost(path, cipher.Encrypt(body.dump()));
    }
    // A body that does not decrypt becomes JSON null, and one that does not parse becomes a
    // discarded value rather than an exception. Either way the mismatch shows up in the caller.
    // Use it for 200 replies only, since any other status fails the expectation here.
    json answer(const RewardServer::Reply& reply) const {
        EXPECT_EQ(reply.status, 200);
        return json::parse(cipher.Decrypt(reply.body).value_or("null"), nullptr, false);
    }
    // Returns the review id, or "" when the server refuses the redeem. Such a refusal still comes
    // as an encrypted 200 with isSuccess false, so it passes through answer() like an acceptance.
    std::string redeem(const std::string& device, double value, double amount, const std::string& requestId = "") {
        json body = {{"deviceId", device},
                           {"cashInfo",
                            {{"amount", amount},
                             {"paypalAccount", "acct-secret"},
                             {"email", "who@example.com"},
                             {"itemName", "PayPal $5"},
                             {"itemValue", value},
                             {"itemCurrency", "PayPal"}}},
                           {"achievement", json::object()}};
        // The field is left out, not sent empty, so callers without an id cover the body that
        // lacks it.
        if (!requestId.empty()) body["requestId"] = requestId;
        const json reply = answer(post("/submitV2_1", body));
        return reply.value("isSuccess", false) ? reply["data"]["reviewId"].get<std::string>() : "";
    }
};

TEST(RewardServerRoutes, SettleListsThatDevicesRequestsWithoutEmailOrAccount) {
    Routes routes;
    const std::string first = routes.redeem("device-1", 5, 7);
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(routes.redeem("device-1", 7, 7).empty());  // the overlap is refused
    // Another device's request, which must not appear in the list below.
    routes.redeem("device-2", 5, 7);

    const RewardServer::Reply reply = routes.post("/settleV2_1", {{"deviceId", "device-1"}});
    const json settled = routes.answer(reply);
    // Compared as a whole object, so an extra field in the answer fails the test too. The redeem
    // was sent without a requestId, and its entry accordingly has none.
    const json expected = {{"isSuccess", true},
                           {"data",
                            {{"requests",
                              {{{"reviewId", first},
                                {"itemName", "PayPal $5"},
                                {"itemCurrency", "PayPal"},
                                {"itemValue", 5.0},
                                {"state", "pending"}}}},
                             {"requestIds", true}}}};
    EXPECT_EQ(settled, expected);
    const std::string text = routes.cipher.Decrypt(reply.body).value_or("");
    EXPECT_EQ(text.find("who@example.com"), std::string::npos);
    EXPECT_EQ(text.find("acct-secret"), std::string::npos);
}

TEST(RewardServerRoutes, RefusesWhatIsNotOurs) {
    Routes routes;
    struct Case {
        std::string path;
        std::string body;
        int status;
    };
    // The 400 rows cover a missing or mistyped device, text that is not base64, JSON that is not
    // an object, and a body under another key. The 404 row carries a well-formed body, so only its
    // path is at fault. The last row is one byte over the limit and must get 413, not the 400
    // given to other undecryptable text.
    const Case cases[] = {
        {"/settleV2_1", routes.cipher.Encrypt(R"({"gameId": "brixel"})"), 400},  // no device
        {"/settleV2_1", routes.cipher.Encrypt(R"({"deviceId": 7})"), 400},
        {"/settleV2_1", "not base64", 400},
        {"/submitV2_1", routes.cipher.Encrypt("[]"), 400},
        {"/mulitConfigV2_1", QivNS::QivCipher::Create("Another-Key-16ch")->Encrypt("{}"), 400},
        {"/elsewhere", routes.cipher.Encrypt("{}"), 404},
        {"/settleV2_1", std::string(RewardServer::maxBodyBytes + 1, 'A'), 413},
    };
    for (const Case& c : cases)
        EXPECT_EQ(routes.server.HandlePost(c.path, c.body).status, c.status) << c.path;
}

TEST(RewardServerRoutes, RequestIdsAreEchoedListedAndWithdrawnByDevice) {
    Routes routes;
    const std::string first = routes.redeem("device-1", 5, 7, "q-1");
    ASSERT_FALSE(first.empty());
    // With 5 of the 7 already held, a new request for 5 would be refused. Getting the first id
    // back shows that the request id was recognised.
    EXPECT_EQ(routes.redeem("device-1", 5, 7, "q-1"), first) << "a resubmit is answered with its first review";
    const json settled = routes.answer(routes.post("/settleV2_1", {{"deviceId", "device-1"}}));
    ASSERT_EQ(settled["data"]["requests"].size(), 1u);
    EXPECT_EQ(settled["data"]["requests"][0]["requestId"], "q-1");

    // The order of the rows matters: the third withdraws the request, and the fourth repeats it to
    // see the answer for one no longer pending. The first row must leave it untouched for them.
    const struct {
        const char* device;
        const char* requestId;
        int status;
        const char* answer;  // the decrypted answer's "isSuccess", or "" for none
    } cases[] = {{"device-2", "q-1", 404, ""},        // another device's id
                 {"device-1", "q-9", 404, ""},        // never sent
                 {"device-1", "q-1", 200, "true"},    // pending: withdrawn
                 {"device-1", "q-1", 200, "false"},   // no longer pending
                 {"device-1", "", 400, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + c.requestId);
        const auto reply = routes.post("/withdrawV2_1", {{"deviceId", c.device}, {"requestId", c.requestId}});
        EXPECT_EQ(reply.status, c.status);
        // Error replies skip answer(), which expects a 200.
        if (*c.answer) {
            EXPECT_EQ(routes.answer(reply)["isSuccess"].dump(), c.answer);
        }
    }
    // A withdrawn request stays in the device's list with its new state.
    const json after = routes.answer(routes.post("/settleV2_1", {{"deviceId", "device-1"}}));
    EXPECT_EQ(after["data"]["requests"][0]["state"], "withdrawn");
    EXPECT_EQ(after["data"]["requestIds"], true);
}

}  // namespace
}  // namespace rewardserver
