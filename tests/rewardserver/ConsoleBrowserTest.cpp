// The console in a real browser: sign in through the form, page through requests, review a flagged request
// and its device, approve it, read the audit, project a candidate configuration beside the served one and
// serve it, and keep a screenshot of each page (under docs/ when BRIXEL_CONSOLE_SCREENS=docs, else in a
// scratch folder, so a test run leaves the checkout as it was).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "HeadlessChromium.h"
#include "InProcessServer.h"
#include "reward/config/DocumentDigest.h"

namespace {

using testing_support::HeadlessChromium;

// Same-path navigations (a page's own next page, a form that redirects back) finish without a new path to wait
// for; the page's content says when.
bool waitUntil(HeadlessChromium& browser, const std::string& script, const nlohmann::json& expected) {
    for (int i = 0; i < 100; ++i) {
        if (browser.Evaluate(script) == expected) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::filesystem::path screensFolder() {
    const char* screens = std::getenv("BRIXEL_CONSOLE_SCREENS");
    const auto folder = screens ? std::filesystem::path(BRIXEL_SOURCE_DIR) / screens
                                : std::filesystem::path(testing::TempDir()) /
                                      ("console-screens-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

bool signIn(HeadlessChromium& browser, const std::string& console) {
    return browser.Navigate(console + "/login", "/login") &&
           browser.EvaluateAndWait(std::string("document.getElementById('token').value = '") +
                                       testing_support::testAdminToken +
                                       "'; document.getElementById('signIn').submit();",
                                   "/");
}

TEST(ConsoleBrowser, AnOperatorPagesReviewsAFlaggedRequestAndItsDeviceApprovesItAndReadsTheAudit) {
    testing_support::InProcessServer server{testing_support::serverOptions()};
    httplib::Client game("127.0.0.1", server.port);
    const std::string counters = R"({"QIV_active_day":"4","QIV_show_ad_number":"37"})";
    testing_support::redeemThrough(game, "device-c21b", 5, 12, "<SCRIPT>alert(1)</script>@example.com", counters);
    const std::string first =
        testing_support::redeemThrough(game, "device-7f3a", 5, 7, "<script>alert(1)</script>@example.com", counters);
    // The same device again at once, claiming 5 more than it can have earned in between: flagged.
    const std::string id = testing_support::redeemThrough(game, "device-7f3a", 5, 7,
                                                          "<script>alert(1)</script>@example.com", counters, "," + first);
    testing_support::redeemThrough(game, "device-forged", 5, 90000, "f@example.com", R"({"QIV_active_day":"1"})");
    ASSERT_FALSE(first.empty() || id.empty());

    HeadlessChromium browser;
    ASSERT_TRUE(browser.running()) << "the browser test needs chromium: " << browser.error();
    const std::string console = "http://127.0.0.1:" + std::to_string(server.consolePort);
    const auto docs = screensFolder();

    ASSERT_TRUE(browser.Navigate(console + "/login", "/login")) << browser.error();
    EXPECT_TRUE(browser.Screenshot(docs / "console-sign-in.png"));
    ASSERT_TRUE(signIn(browser, console)) << browser.error();
    EXPECT_EQ(browser.Evaluate("document.querySelectorAll('#requests tr').length"), 5);  // heading and four
    EXPECT_EQ(browser.Evaluate("document.getElementById('total').textContent"), "4");
    // The claim above the ceiling, the earnings since the device's first request, and the e-mail another device
    // used before.
    EXPECT_EQ(browser.Evaluate("Array.from(document.querySelectorAll('#requests .flag')).map(f => "
                               "f.textContent.split(' ')[0]).sort().join(',')"),
              "above,earnings,shared_payout,shared_payout");
    EXPECT_TRUE(browser.Screenshot(docs / "console-requests.png"));

    // Two a page: the next page holds the rest, and nothing twice.
    ASSERT_TRUE(browser.Navigate(console + "/?state=pending&limit=2", "/")) << browser.error();
    const nlohmann::json pageOne =
        browser.Evaluate("Array.from(document.querySelectorAll('#requests td:first-child')).map(c => c.textContent)");
    ASSERT_EQ(pageOne.size(), 2u);
    browser.Evaluate("document.getElementById('nextPage').click()");
    ASSERT_TRUE(waitUntil(browser, "location.search.includes('cursor=') && document.readyState == 'complete'", true));
    const nlohmann::json pageTwo =
        browser.Evaluate("Array.from(document.querySelectorAll('#requests td:first-child')).map(c => c.textContent)");
    ASSERT_EQ(pageTwo.size(), 2u);
    for (const auto& shown : pageTwo) EXPECT_EQ(std::count(pageOne.begin(), pageOne.end(), shown), 0);
    EXPECT_EQ(browser.Evaluate("document.getElementById('nextPage') === null"), true);

    ASSERT_TRUE(browser.Navigate(console + "/requests/" + id, "/requests/" + id)) << browser.error();
    // The e-mail arrives as text, never as markup, and no script of the page's own was blocked from running.
    EXPECT_EQ(browser.Evaluate("document.getElementById('email').textContent"),
              "<script>alert(1)</script>@example.com");
    EXPECT_EQ(browser.Evaluate("document.querySelectorAll('main script').length"), 0);
    EXPECT_EQ(browser.Evaluate("Array.from(document.querySelectorAll('#flags .flag')).map(f => f.textContent).join(',')"),
              "earnings,shared_payout");
    EXPECT_EQ(browser.Evaluate("document.getElementById('clientAddress').textContent"), "127.0.0.1");
    EXPECT_TRUE(browser.Screenshot(docs / "console-request.png", true));

    // The device: both of its requests and the other device's that shares the e-mail.
    ASSERT_TRUE(browser.EvaluateAndWait("document.querySelector('#request a[href^=\"/device\"]').click()", "/device"))
        << browser.error();
    EXPECT_EQ(browser.Evaluate("document.querySelectorAll('#deviceRequests tr').length"), 4);
    EXPECT_EQ(browser.Evaluate("document.querySelector('#totals tr:nth-child(2) td').textContent"), "10");
    EXPECT_TRUE(browser.Screenshot(docs / "console-device.png"));

    ASSERT_TRUE(browser.Navigate(console + "/requests/" + id, "/requests/" + id)) << browser.error();
    ASSERT_TRUE(
        browser.EvaluateAndWait("document.getElementById('payoutRef').value = 'PAYPAL-5TX81';"
                                "document.getElementById('approve').click();",
                                "/requests/" + id))
        << browser.error();
    EXPECT_TRUE(waitUntil(browser, "document.getElementById('requestState').textContent", "approved"));
    EXPECT_EQ(server.server.reviews().Find(id)->state, "approved");
    EXPECT_EQ(server.server.reviews().Find(id)->payoutRef, "PAYPAL-5TX81");
    EXPECT_EQ(browser.Evaluate("document.querySelector('#steps tr:last-child td:last-child').textContent"), "admin");
    EXPECT_TRUE(browser.Screenshot(docs / "console-request-approved.png", true));

    ASSERT_TRUE(browser.Navigate(console + "/audit", "/audit")) << browser.error();
    EXPECT_EQ(browser.Evaluate("Array.from(document.querySelectorAll('#audit tr:nth-child(2) td')).slice(1, 4)"
                               ".map(c => c.textContent).join(' ')"),
              "admin approve " + id);
    EXPECT_TRUE(browser.Screenshot(docs / "console-audit.png"));

    ASSERT_TRUE(browser.Navigate(console + "/config", "/config")) << browser.error();
    // The history names the file the server started with, never a folder of the machine it runs on.
    EXPECT_EQ(
        browser.Evaluate("document.querySelector('#history tr:nth-child(2) td:nth-child(3)').textContent"),
        "from default_config.json");
    ASSERT_TRUE(browser.Navigate(console + "/summary", "/summary")) << browser.error();
    EXPECT_EQ(browser.Evaluate("document.querySelector('#paid td').textContent"), "PayPal");
    EXPECT_TRUE(browser.Screenshot(docs / "console-summary.png"));
}

}  // namespace

namespace {

// The figure's number on the page, or null while its projection runs.
nlohmann::json figureValue(HeadlessChromium& browser, const std::string& side) {
    return browser.Evaluate(
        "(function(){ const cell = document.querySelector("
        "'tr[data-figure=\"casual.first_paypal_reach_days\"] td." +
        side +
        "');"
        " return cell && cell.dataset.value ? Number(cell.dataset.value) : null; })()");
}

TEST(ConsoleBrowser, ACandidateIsProjectedBesideTheServedVersionBeforeTheOperatorServesIt) {
    auto options = testing_support::serverOptions();
    options.economyBinary = BRIXEL_ECONOMY_PATH;
    testing_support::InProcessServer server{options};
    HeadlessChromium browser;
    ASSERT_TRUE(browser.running()) << "the browser test needs chromium: " << browser.error();
    const std::string console = "http://127.0.0.1:" + std::to_string(server.consolePort);
    ASSERT_TRUE(signIn(browser, console)) << browser.error();

    // The served version's figures, once its projection has run (the page is reloaded meanwhile).
    nlohmann::json served;
    for (int i = 0; i < 240 && served.is_null(); ++i) {
        ASSERT_TRUE(browser.Navigate(console + "/config", "/config")) << browser.error();
        served = figureValue(browser, "served");
        if (served.is_null()) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ASSERT_TRUE(served.is_number()) << "the served version's projection never finished";
    EXPECT_EQ(browser.Evaluate("document.getElementById('projectionRunning') === null"), true);
    EXPECT_TRUE(browser.Screenshot(screensFolder() / "console-config.png"));

    // PayPal's first band pays a tenth: the first $5 comes later.
    nlohmann::json document = nlohmann::json::parse(server.server.configs().Current().document);
    document["data"]["mulit_currency"][0]["cash_rule"]["params"][0] = "0,0.05,0.15";
    const std::string candidate = document.dump();
    const std::string page = "/config/candidate/" + QivNS::DocumentSha256(candidate);
    ASSERT_TRUE(browser.EvaluateAndWait(
        "document.getElementById('document').value = " + nlohmann::json(candidate).dump() +
            "; document.getElementById('note').value = 'slower first band';"
            " document.getElementById('replace').click();",
        page))
        << browser.error();
    // The page reloads itself until the candidate's projection is there.
    nlohmann::json projected;
    for (int i = 0; i < 480 && projected.is_null(); ++i) {
        projected = figureValue(browser, "candidate");
        if (projected.is_null()) std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    ASSERT_TRUE(projected.is_number()) << "the candidate's projection never finished";
    EXPECT_GT(projected.get<double>(), served.get<double>());
    EXPECT_EQ(figureValue(browser, "served"), served);
    EXPECT_EQ(browser.Evaluate("document.getElementById('projectionChanges').textContent"
                               ".includes('casual: median time to the first PayPal tier: ')"),
              true);
    EXPECT_EQ(server.server.configs().Current().version, 1);
    EXPECT_TRUE(browser.Screenshot(screensFolder() / "console-projection.png", true));

    ASSERT_TRUE(browser.EvaluateAndWait("document.getElementById('serve').click()", "/config"))
        << browser.error();
    EXPECT_TRUE(waitUntil(browser, "document.getElementById('servedVersion').textContent", "2"));
    EXPECT_EQ(server.server.configs().Current().document, candidate);
}

}  // namespace
