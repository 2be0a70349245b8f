// Working through requests in the console on both back ends: paging and export, expiry, named operators and
// their audit, the device page, cut and refused text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>

#include "InProcessServer.h"
#include "StorageBackends.h"

namespace {

using nlohmann::json;
using testing_support::InProcessServer;

constexpr const char* aliceToken = "alice-token-0123456789-abcdefghijkl";
constexpr const char* bobToken = "bob-token-0123456789-abcdefghijklmno";

httplib::Headers bearer(const std::string& token = testing_support::testAdminToken) {
    return {{"Authorization", "Bearer " + token}};
}

class ConsoleWork : public testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        dbFile = std::filesystem::temp_directory_path() / ("work_" + std::to_string(::getpid()) + ".db");
        std::filesystem::remove(dbFile);
        where = testing_support::NewDatabaseText(GetParam(), dbFile.string());
        ASSERT_FALSE(where.empty());
        server = std::make_unique<InProcessServer>(
            testing_support::serverOptions(where), testing_support::testAdminToken,
            std::vector<std::pair<std::string, std::string>>{{"alice", aliceToken}, {"bob", bobToken}});
        game = std::make_unique<httplib::Client>("127.0.0.1", server->port);
        console = std::make_unique<httplib::Client>(server->consoleClient());
    }
    void TearDown() override {
        server.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dbFile.string() + suffix);
    }
    std::string redeem(const std::string& device, const std::string& email = "", double amount = 7) {
        return testing_support::redeemThrough(*game, device, 5, amount, email.empty() ? device + "@example.com" : email,
                                              R"({"QIV_active_day":"3","QIV_show_ad_number":"40"})");
    }
    json get(const std::string& path, const std::string& token = testing_support::testAdminToken) {
        const auto answer = console->Get(path, bearer(token));
        EXPECT_TRUE(answer && answer->status == 200) << path << " " << (answer ? answer->status : -1);
        return answer ? json::parse(answer->body, nullptr, false) : json();
    }
    // A signed-in browser's session cookie.
    std::string signIn(const std::string& token = testing_support::testAdminToken) {
        const auto answer = console->Post("/login", "token=" + token, "application/x-www-form-urlencoded");
        const std::string setCookie = answer ? answer->get_header_value("Set-Cookie") : "";
        return setCookie.substr(0, setCookie.find(';'));
    }
    // The page a browser gets.
    std::string page(const std::string& path) {
        if (cookie.empty()) cookie = signIn();
        const auto answer = console->Get(path, {{"Cookie", cookie}});
        EXPECT_TRUE(answer && answer->status == 200) << path;
        return answer ? answer->body : "";
    }
    httplib::Result post(const std::string& path, const std::string& form,
                         const std::string& token = testing_support::testAdminToken) {
        return console->Post(path, bearer(token), form, "application/x-www-form-urlencoded");
    }
    // Another connection to the same database, as a second server or an operator's repair would have.
    void sql(const std::string& statement) {
        SqlDatabaseHandle database = rewardserver::SqlDatabase::Open(where);
        database->transact([&](rewardserver::SqlSession& session) { session.execute(statement); });
    }
    using SqlDatabaseHandle = std::unique_ptr<rewardserver::SqlDatabase>;

    std::filesystem::path dbFile;
    std::string where;
    std::unique_ptr<InProcessServer> server;
    std::unique_ptr<httplib::Client> game, console;
    std::string cookie;
};

TEST_P(ConsoleWork, PagesCoverEveryRequestOnceInEitherOrderAndExportsTakeTheWholeFilteredList) {
    std::set<std::string> ids;
    for (int i = 0; i < 7; ++i) ids.insert(redeem("device-" + std::to_string(i)));
    ASSERT_EQ(ids.size(), 7u);
    sql("UPDATE reviews SET created_at = created_at - 60 WHERE device_id IN ('device-0', 'device-1')");
    const auto walk = [&](const std::string& sort) {
        std::vector<std::string> order;
        std::string cursor;
        for (int page = 0; page < 5; ++page) {
            const json answer = get("/api/requests?limit=3&sort=" + sort + "&cursor=" + cursor);
            EXPECT_EQ(answer["total"], 7);
            EXPECT_EQ(answer["pageSize"], 3);
            for (const auto& request : answer["requests"]) order.push_back(request["reviewId"]);
            if (answer["nextCursor"].is_null()) break;
            cursor = httplib::detail::encode_query_param(answer["nextCursor"].get<std::string>());
        }
        return order;
    };
    const auto oldest = walk("oldest"), newest = walk("newest");
    EXPECT_EQ(std::set<std::string>(oldest.begin(), oldest.end()), ids);
    EXPECT_EQ(oldest.size(), 7u);  // none twice
    EXPECT_EQ(std::vector<std::string>(oldest.rbegin(), oldest.rend()), newest);
    const auto first = server->server.reviews().Find(oldest[0]);
    EXPECT_TRUE(first->deviceId == "device-0" || first->deviceId == "device-1");

    // The export takes every matching request, not one page; a spreadsheet sees client text as text.
    redeem("device-csv", "=HYPERLINK(\"http://x\")@example.com");
    ASSERT_EQ(post("/requests/" + oldest[0] + "/approve", "payout_ref=TX-1")->status, 200);
    const auto csv = console->Get("/export/requests.csv?state=&limit=2", bearer());
    ASSERT_TRUE(csv && csv->status == 200);
    EXPECT_EQ(csv->get_header_value("Content-Disposition"), "attachment; filename=\"requests.csv\"");
    EXPECT_EQ(std::count(csv->body.begin(), csv->body.end(), '\n'), 9);  // heading and eight requests
    EXPECT_NE(csv->body.find(R"("'=HYPERLINK(""http://x"")@example.com")"), std::string::npos) << csv->body;
    const json approved = get("/export/requests.json?state=approved");
    ASSERT_EQ(approved["requests"].size(), 1u);
    EXPECT_EQ(approved["requests"][0]["reviewId"], oldest[0]);

    // The page shows the total and links the next page and the exports with the same filters.
    const std::string list = page("/?state=&limit=2&sort=newest");
    EXPECT_NE(list.find("<span id=\"total\">8</span>"), std::string::npos);
    EXPECT_NE(list.find("href=\"/?state=&amp;currency=&amp;min_age_hours=0&amp;sort=newest&amp;limit=2&amp;cursor="),
              std::string::npos);
    EXPECT_NE(list.find("href=\"/export/requests.csv?state=&amp;currency="), std::string::npos);
}

TEST_P(ConsoleWork, ExpiryIsShownAndApprovingAnExpiredRequestSaysItGoesBackToThePlayer) {
    const std::string id = redeem("device-1");
    const json fresh = get("/requests/" + id);
    EXPECT_EQ(fresh["expiresAt"], fresh["createdAt"].get<long long>() + 30 * 86400);
    const std::string shown = page("/requests/" + id);
    EXPECT_TRUE(std::regex_search(shown, std::regex(R"re(<span id="expiresIn">(29|30) days</span>)re")));

    sql("UPDATE reviews SET created_at = created_at - 31 * 86400");
    const auto script = post("/requests/" + id + "/approve", "payout_ref=TX-late");
    EXPECT_EQ(script->status, 409);
    const json answer = json::parse(script->body);
    EXPECT_EQ(answer["outcome"], "expired");
    EXPECT_NE(answer["message"].get<std::string>().find("will be refunded to the player at their next start"),
              std::string::npos);
    EXPECT_EQ(get("/requests/" + id)["state"], "expired");
    EXPECT_TRUE(get("/requests/" + id)["expiresAt"].is_null());
    EXPECT_NE(page("/requests/" + id + "?done=expired").find("Not paid: this request expired on "), std::string::npos);
}

TEST_P(ConsoleWork, EveryDecisionAndConfigurationChangeNamesItsOperatorNewestFirst) {
    const std::string paid = redeem("device-1"), refused = redeem("device-2");
    EXPECT_EQ(post("/requests/" + paid + "/approve", "payout_ref=TX-1", aliceToken)->status, 200);
    // A browser session carries its operator's name too.
    cookie = signIn(bobToken);
    std::smatch csrf;
    const std::string body = console->Get("/", {{"Cookie", cookie}})->body;
    ASSERT_TRUE(std::regex_search(body, csrf, std::regex(R"re(name="csrf" value="([0-9a-f]+)")re")));
    EXPECT_EQ(console->Post("/requests/" + refused + "/reject", {{"Cookie", cookie}}, "reason=duplicate&csrf=" + csrf[1].str(),
                            "application/x-www-form-urlencoded")->status, 303);
    json config = json::parse(server->server.configs().Current().document);
    config["data"]["mulit_currency"][0]["pop_rules"][0]["param"] = "42";
    EXPECT_EQ(console->Post("/config?note=pacing", bearer(), config.dump(), "application/json")->status, 200);
    EXPECT_EQ(post("/config/rollback", "version=1", aliceToken)->status, 200);

    const json entries = get("/audit")["entries"];
    ASSERT_EQ(entries.size(), 5u);
    const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
        {"alice", "config_rollback", "version 3"},
        {"admin", "config_replace", "version 2"},
        {"bob", "reject", refused},
        {"alice", "approve", paid},
        {"(server start)", "config_start", "version 1"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i]["operator"], std::get<0>(expected[i])) << i;
        EXPECT_EQ(entries[i]["action"], std::get<1>(expected[i])) << i;
        EXPECT_EQ(entries[i]["subject"], std::get<2>(expected[i])) << i;
    }
    const json steps = get("/requests/" + paid)["steps"];
    EXPECT_EQ(steps.back()["operator"], "alice");
    EXPECT_NE(page("/audit").find("<td>bob</td><td>reject</td>"), std::string::npos);
}

TEST_P(ConsoleWork, AReplacementAfterCashOutClosedIsComparedWithTheLastOpenVersion) {
    json fifty = json::parse(server->server.configs().Current().document);
    fifty["data"]["mulit_currency"][0]["item_configs"][0]["value"] = "50";
    const auto upload = [&](const std::string& document, const std::string& query) {
        return console->Post("/config" + query, bearer(), document, "application/json");
    };
    EXPECT_EQ(upload(R"({"isSuccess": false})", "?confirm=1")->status, 200);
    const auto changed = upload(fifty.dump(), "");
    EXPECT_EQ(changed->status, 409);
    EXPECT_EQ(json::parse(changed->body)["differences"],
              json({"PayPal tier 0 changes from \"PayPal $5\" (5) to \"PayPal $5\" (50)"}));
    // Closing again changes nothing for players: cash-out is closed already.
    EXPECT_EQ(upload(R"({"isSuccess": false})", "")->status, 200);
    EXPECT_EQ(upload(fifty.dump(), "?confirm=1")->status, 200);
}

TEST_P(ConsoleWork, TheDevicePageListsItsRequestsAndThoseOfItsPayoutAddressWithTotals) {
    const std::string approved = redeem("device-1", "", 30), rejected = redeem("device-1", "", 30),
                      repaired = redeem("device-1", "", 30);
    redeem("device-1", "", 30);  // pending
    const std::string sameMail = redeem("device-2", "DEVICE-1@example.com");
    redeem("device-3");
    post("/requests/" + approved + "/approve", "payout_ref=TX-1");
    post("/requests/" + rejected + "/reject", "reason=fraud");
    ASSERT_TRUE(server->server.reviews().SetState(repaired, "approved"));  // no payout reference
    EXPECT_EQ(get("/audit")["entries"][0]["operator"], rewardserver::ReviewStore::setStateOperator);

    const json device = get("/device?id=device-1");
    EXPECT_EQ(device["totals"], json({{"requested", 20.0}, {"approved", 10.0}, {"paid", 5.0}, {"refunded", 5.0}}));
    std::set<std::string> devices;
    for (const auto& request : device["requests"]) devices.insert(request["deviceId"]);
    EXPECT_EQ(devices, (std::set<std::string>{"device-1", "device-2"}));
    EXPECT_EQ(device["requests"].size(), 5u);
    const std::string shown = page("/device?id=device-1");
    EXPECT_NE(shown.find("<th>Client address</th>"), std::string::npos);
    EXPECT_NE(shown.find("<td>127.0.0.1</td>"), std::string::npos);
    EXPECT_NE(shown.find("/requests/" + sameMail), std::string::npos);
    // Every device name on a list links to its page.
    EXPECT_NE(page("/?state=").find("<a href=\"/device?id=device-3\">device-3</a>"), std::string::npos);
}

TEST_P(ConsoleWork, LongClientTextIsCutInListsAndBrokenOperatorTextIsRefused) {
    const std::string device = "device-" + std::string(200, 'x');
    const std::string id = redeem(device);
    ASSERT_FALSE(id.empty());
    const std::string list = page("/?state=");
    EXPECT_NE(list.find(">device-" + std::string(33, 'x') + "…</a>"), std::string::npos);
    EXPECT_EQ(list.find(device + "<"), std::string::npos);
    EXPECT_NE(page("/requests/" + id).find(device + "</a>"), std::string::npos);

    for (const char* form : {"reason=bad%FF%FEtext", "reason=%C0%AF", "reason=%ED%A0%80"}) {
        const auto refused = post("/requests/" + id + "/reject", form);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400) << form;
        EXPECT_EQ(json::parse(refused->body)["error"], "the reason is not valid UTF-8 text") << form;
    }
    EXPECT_EQ(post("/requests/" + id + "/approve", "payout_ref=%80")->status, 400);
    EXPECT_EQ(get("/requests/" + id)["state"], "pending");
    EXPECT_EQ(post("/requests/" + id + "/reject", "reason=d%C3%A9j%C3%A0 pay%C3%A9 %E2%82%AC")->status, 200);
    EXPECT_EQ(get("/requests/" + id)["reason"], "déjà payé €");
}

BRIXEL_ON_EACH_BACKEND(ConsoleWork);

}  // namespace
