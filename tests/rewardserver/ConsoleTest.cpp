// The operator console over HTTP: access, decisions taken once, CSRF, escaping, configuration changes.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "InProcessServer.h"

namespace {

using nlohmann::json;
using testing_support::InProcessServer;
using testing_support::testAdminToken;

const httplib::Headers bearer = {{"Authorization", std::string("Bearer ") + testAdminToken}};

struct Console {
    InProcessServer server{testing_support::serverOptions()};
    httplib::Client client = server.consoleClient();
    httplib::Client game{"127.0.0.1", server.port};

    std::string redeem(
        double value = 5, double amount = 7, const std::string& email = "who@example.com",
        const std::string& achievement = R"({"QIV_active_day":"2","QIV_show_ad_number":"10"})") {
        return testing_support::redeemThrough(game, "device-1", value, amount, email, achievement);
    }
    std::string state(const std::string& id) { return server.server.reviews().Find(id)->state; }
    // The configuration the game is served now.
    std::string served() {
        const auto cipher = QivNS::QivCipher::Create(testing_support::testKey);
        const auto answer =
            game.Post("/mulitConfigV2_1", cipher->Encrypt(R"({"gameId":"brixel"})"), "text/plain");
        return answer ? cipher->Decrypt(answer->body).value_or("") : "";
    }
    // A browser signed in: its cookie and the CSRF token of its pages.
    std::pair<std::string, std::string> signIn() {
        const auto answer = client.Post("/login", "token=" + std::string(testAdminToken),
                                        "application/x-www-form-urlencoded");
        EXPECT_TRUE(answer && answer->status == 303);
        const std::string setCookie = answer ? answer->get_header_value("Set-Cookie") : "";
        const std::string cookie = setCookie.substr(0, setCookie.find(';'));
        const auto page = client.Get("/", {{"Cookie", cookie}});
        std::smatch csrf;
        const std::string body = page ? page->body : "";
        EXPECT_TRUE(std::regex_search(body, csrf, std::regex(R"re(name="csrf" value="([0-9a-f]+)")re")));
        return {cookie, csrf.size() > 1 ? csrf[1].str() : ""};
    }
};

TEST(Console, RefusesEveryoneWithoutTheToken) {
    Console console;
    struct Case {
        const char* what;
        httplib::Headers headers;
        int status;
    };
    const Case cases[] = {
        {"nothing", {}, 401},
        {"a wrong token", {{"Authorization", "Bearer operator-token-0123456789-abcdefghiX"}}, 401},
        {"a prefix of the token", {{"Authorization", "Bearer operator-token"}}, 401},
        {"the token without Bearer", {{"Authorization", testAdminToken}}, 401},
        {"an unknown session", {{"Cookie", "brixel_console=0123abcd"}}, 401},
        {"the token", bearer, 200},
    };
    int caseNumber = 0;
    for (const Case& c : cases) {
        // Each case from an address of its own: wrong tokens from one address soon lock it out.
        httplib::Client client = console.server.consoleClient();
        client.set_interface("127.0.2." + std::to_string(++caseNumber));
        for (const char* path : {"/", "/config", "/summary", "/api/requests"}) {
            const auto answer = client.Get(path, c.headers);
            ASSERT_TRUE(answer) << path;
            EXPECT_EQ(answer->status, c.status) << c.what << " " << path;
        }
    }
    const std::string id = console.redeem();
    EXPECT_EQ(console.client
                  .Post("/requests/" + id + "/approve", "payout_ref=TX", "application/x-www-form-urlencoded")
                  ->status,
              401);
    EXPECT_EQ(console.state(id), "pending");
}

TEST(Console, SignInIsLimitedAndGivesAStrictCookie) {
    Console console;
    const auto plain = console.client.Post("/login", "token=" + std::string(testAdminToken),
                                           "application/x-www-form-urlencoded");
    ASSERT_TRUE(plain);
    const std::string cookie = plain->get_header_value("Set-Cookie");
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
    EXPECT_EQ(cookie.find("Secure"), std::string::npos);
    const auto proxied =
        console.client.Post("/login", {{"X-Forwarded-Proto", "https"}},
                            "token=" + std::string(testAdminToken), "application/x-www-form-urlencoded");
    EXPECT_NE(proxied->get_header_value("Set-Cookie").find("; Secure"), std::string::npos);

    for (int attempt = 0; attempt < rewardserver::ConsoleAuth::signInAttempts; ++attempt)
        EXPECT_EQ(console.client.Post("/login", "token=guess", "application/x-www-form-urlencoded")->status,
                  401);
    // Over the limit even the right token waits.
    EXPECT_EQ(console.client
                  .Post("/login", "token=" + std::string(testAdminToken), "application/x-www-form-urlencoded")
                  ->status,
              429);
}

TEST(Console, ABrowserDecisionNeedsItsCsrfTokenAndADoubleSubmitDoesNothingMore) {
    Console console;
    const auto [cookie, csrf] = console.signIn();
    ASSERT_FALSE(csrf.empty());
    const std::string id = console.redeem();
    const httplib::Headers session = {{"Cookie", cookie}};
    const auto post = [&](const std::string& path, const std::string& form) {
        return console.client.Post(path, session, form, "application/x-www-form-urlencoded");
    };
    EXPECT_EQ(post("/requests/" + id + "/approve", "payout_ref=TX-1")->status, 403);
    EXPECT_EQ(post("/requests/" + id + "/approve", "payout_ref=TX-1&csrf=" + std::string(64, '0'))->status,
              403);
    EXPECT_EQ(console.state(id), "pending");

    const auto approved = post("/requests/" + id + "/approve", "payout_ref=TX-1&csrf=" + csrf);
    EXPECT_EQ(approved->status, 303);
    EXPECT_EQ(approved->get_header_value("Location"), "/requests/" + id + "?done=approved");
    EXPECT_EQ(
        post("/requests/" + id + "/approve", "payout_ref=TX-2&csrf=" + csrf)->get_header_value("Location"),
        "/requests/" + id + "?done=unchanged");
    post("/requests/" + id + "/reject", "reason=late&csrf=" + csrf);
    EXPECT_EQ(console.state(id), "approved");
    EXPECT_EQ(console.server.server.reviews().Find(id)->payoutRef, "TX-1");
    EXPECT_EQ(console.server.server.reviews().StepsOf(id).size(), 2u);  // submitted, approved

    // Signed out, the cookie opens nothing.
    EXPECT_EQ(post("/logout", "csrf=" + csrf)->status, 303);
    EXPECT_EQ(console.client.Get("/", session)->status, 401);
}

TEST(Console, ScriptsDecideOnceWithTheirOwnAnswers) {
    Console console;
    const std::string paid = console.redeem(5, 12), refused = console.redeem(5, 12);
    const auto post = [&](const std::string& path, const std::string& form) {
        return console.client.Post(path, bearer, form, "application/x-www-form-urlencoded");
    };
    EXPECT_EQ(post("/requests/" + paid + "/approve", "payout_ref=TX-7")->status, 200);
    EXPECT_EQ(post("/requests/" + paid + "/approve", "payout_ref=TX-7")->status, 409);
    EXPECT_EQ(post("/requests/" + refused + "/reject", "")->status, 400);  // a rejection needs its reason
    EXPECT_EQ(post("/requests/" + refused + "/reject", "reason=fraud")->status, 200);
    EXPECT_EQ(post("/requests/" + refused + "/approve", "payout_ref=TX-8")->status, 409);
    EXPECT_EQ(post("/requests/R-none/approve", "payout_ref=TX-9")->status, 404);
    EXPECT_EQ(console.state(paid), "approved");
    EXPECT_EQ(console.state(refused), "rejected");

    const json summary = json::parse(console.client.Get("/summary", bearer)->body);
    EXPECT_EQ(summary["paid"], json::parse(R"([{"currency":"PayPal","value":5.0,"requests":1}])"));
    EXPECT_EQ(summary["perHour"].back()["requests"], 2);
}

TEST(Console, AWithdrawnRequestIsListedUnderItsStateAndCanNeverBeApproved) {
    Console console;
    const std::string withdrawn = console.redeem(5, 12);
    ASSERT_TRUE(console.server.server.reviews().SetState(withdrawn, "withdrawn"));
    const auto post = [&](const std::string& path, const std::string& form) {
        return console.client.Post(path, bearer, form, "application/x-www-form-urlencoded");
    };
    EXPECT_EQ(post("/requests/" + withdrawn + "/approve", "payout_ref=TX-1")->status, 409);
    EXPECT_EQ(post("/requests/" + withdrawn + "/reject", "reason=late")->status, 409);
    EXPECT_EQ(console.state(withdrawn), "withdrawn");
    const auto listed = console.client.Get("/api/requests?state=withdrawn", bearer);
    ASSERT_TRUE(listed);
    EXPECT_NE(listed->body.find(withdrawn), std::string::npos);
    const auto pending = console.client.Get("/api/requests", bearer);
    EXPECT_EQ(pending->body.find(withdrawn), std::string::npos) << "not among the requests to decide";
    const auto page = console.client.Get("/requests/" + withdrawn, bearer);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body.find("id=\"approve\""), std::string::npos) << "no approve button";
}

TEST(Console, AStateFilterThatIsNoStateIsRefusedRatherThanReadAsPending) {
    Console console;
    const std::string pending = console.redeem();
    struct Case {
        const char* path;
        int status;
    };
    const Case cases[] = {
        {"/api/requests?state=aproved", 400},          {"/?state=aproved", 400},
        {"/export/requests.csv?state=Pending", 400},   {"/export/requests.json?state=pending%20", 400},
        {"/api/requests?state=pending", 200},          {"/api/requests?state=", 200},
    };
    for (const Case& c : cases) {
        const auto answer = console.client.Get(c.path, bearer);
        ASSERT_TRUE(answer) << c.path;
        EXPECT_EQ(answer->status, c.status) << c.path;
        EXPECT_EQ(answer->body.find(pending) == std::string::npos, c.status == 400) << c.path;
    }
    const auto [cookie, csrf] = console.signIn();
    const auto page = console.client.Get("/?state=aproved", {{"Cookie", cookie}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 400);
    EXPECT_NE(page->body.find("state must be pending, approved"), std::string::npos);
}

TEST(Console, ClientTextIsEscapedUnderAStrictContentSecurityPolicy) {
    Console console;
    const std::string id = console.redeem(5, 7, "<script>alert('mail')</script>@example.com",
                                          R"({"QIV_active_day":"<img src=x onerror=alert(1)>"})");
    ASSERT_FALSE(id.empty());
    const auto [cookie, csrf] = console.signIn();
    for (const std::string& path : {std::string("/"), "/requests/" + id}) {
        const auto page = console.client.Get(path, {{"Cookie", cookie}});
        ASSERT_TRUE(page && page->status == 200) << path;
        EXPECT_EQ(page->get_header_value("Content-Security-Policy"),
                  rewardserver::AdminConsole::contentSecurityPolicy);
        EXPECT_EQ(page->body.find("<script>alert"), std::string::npos) << path;
        EXPECT_EQ(page->body.find("<img src=x"), std::string::npos) << path;
    }
    const auto detail = console.client.Get("/requests/" + id, {{"Cookie", cookie}});
    EXPECT_NE(detail->body.find("&lt;script&gt;alert(&#39;mail&#39;)&lt;/script&gt;@example.com"),
              std::string::npos);
}

TEST(Console, FlagsClaimsAboveWhatTheConfigurationCanHavePaid) {
    Console console;
    // One active day, no video: far less than 5000 can have been earned; the ordinary claim passes.
    const std::string forged = console.redeem(5, 5000, "f@example.com", R"({"QIV_active_day":"1"})");
    const std::string ordinary =
        testing_support::redeemThrough(console.game, "device-2", 5, 7, "o@example.com",
                                       R"({"QIV_active_day":"3","QIV_show_ad_number":"40"})");
    ASSERT_FALSE(forged.empty() || ordinary.empty());
    const json listed = json::parse(console.client.Get("/api/requests", bearer)->body)["requests"];
    ASSERT_EQ(listed.size(), 2u);
    for (const auto& request : listed) {
        EXPECT_EQ(request["flagged"], request["reviewId"] == forged) << request.dump();
        EXPECT_GT(request["ceiling"].get<double>(), 7);
    }
}

TEST(Console, AConfigurationIsReplacedOnlyWholeValidAndConfirmedAndRollsBack) {
    Console console;
    const std::string original = console.served();
    // As the console's own form sends it: multipart, since a document is larger than URL-encoded forms may
    // be.
    const auto post = [&](const std::string& path, const std::map<std::string, std::string>& form) {
        httplib::MultipartFormDataItems items;
        for (const auto& [name, value] : form) items.push_back({name, value, "", ""});
        return console.client.Post(path.c_str(), bearer, items);
    };
    for (const char* broken : {"{not json", R"({"isSuccess": true, "data": {"mulit_currency": 7}})", ""}) {
        const auto refused = post("/config", {{"document", broken}});
        EXPECT_EQ(refused->status, 400) << broken;
        EXPECT_EQ(console.served(), original);
    }
    // Dropping a currency players hold needs an explicit confirmation.
    json fewer = json::parse(original);
    auto& currencies = fewer["data"]["mulit_currency"];
    const std::string dropped = currencies.back()["currency"];
    currencies.erase(currencies.size() - 1);
    const auto unconfirmed = post("/config", {{"document", fewer.dump()}});
    EXPECT_EQ(unconfirmed->status, 409);
    EXPECT_EQ(json::parse(unconfirmed->body)["differences"][0], "currency " + dropped + " is dropped");
    EXPECT_EQ(console.served(), original);
    const auto confirmed = post("/config", {{"document", fewer.dump()}, {"confirm", "1"}, {"note", "fewer"}});
    EXPECT_EQ(confirmed->status, 200);
    EXPECT_EQ(json::parse(console.served()), fewer);

    // Closing cash-out is confirmed too; a rollback brings the first version back as a new one.
    // Scripts may send the document as the body.
    const auto closing =
        console.client.Post("/config", bearer, R"({"isSuccess": false})", "application/json");
    EXPECT_EQ(closing->status, 409);
    EXPECT_EQ(json::parse(closing->body)["differences"][0],
              "the success flag is false: cash-out closes for every player");
    const auto back = post("/config/rollback", {{"version", "1"}});
    EXPECT_EQ(back->status, 200) << back->body;
    EXPECT_EQ(json::parse(back->body)["version"], 3);
    EXPECT_EQ(console.served(), original);
    EXPECT_EQ(console.server.server.configs().History(10).size(), 3u);
}

}  // namespace
