// The console in a real browser: sign in through the form, review a request, approve it, and keep a screenshot of
// each page (under docs/ when BRIXEL_CONSOLE_SCREENS=docs, else in a scratch folder, so a test run leaves the
// checkout as it was).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "HeadlessChromium.h"
#include "InProcessServer.h"

namespace {

using testing_support::HeadlessChromium;

TEST(ConsoleBrowser, AnOperatorSignsInAndApprovesARequest) {
    testing_support::InProcessServer server{testing_support::serverOptions()};
    httplib::Client game("127.0.0.1", server.port);
    const std::string id =
        testing_support::redeemThrough(game, "device-7f3a", 5, 7, "<script>alert(1)</script>@example.com",
                                       R"({"QIV_active_day":"4","QIV_show_ad_number":"37"})");
    testing_support::redeemThrough(game, "device-forged", 5, 90000, "f@example.com",
                                   R"({"QIV_active_day":"1"})");
    ASSERT_FALSE(id.empty());

    HeadlessChromium browser;
    ASSERT_TRUE(browser.running()) << "the browser test needs chromium: " << browser.error();
    const std::string console = "http://127.0.0.1:" + std::to_string(server.consolePort);
    const char* screens = std::getenv("BRIXEL_CONSOLE_SCREENS");
    const auto docs = screens ? std::filesystem::path(BRIXEL_SOURCE_DIR) / screens
                              : std::filesystem::path(testing::TempDir()) / ("console-screens-" + std::to_string(::getpid()));
    std::filesystem::create_directories(docs);

    ASSERT_TRUE(browser.Navigate(console + "/login", "/login")) << browser.error();
    EXPECT_TRUE(browser.Screenshot(docs / "console-sign-in.png"));
    const std::string signIn = std::string("document.getElementById('token').value = '") +
                               testing_support::testAdminToken +
                               "'; document.getElementById('signIn').submit();";
    ASSERT_TRUE(browser.EvaluateAndWait(signIn, "/")) << browser.error();
    EXPECT_EQ(browser.Evaluate("document.querySelectorAll('#requests tr').length"),
              3);  // heading and two requests
    EXPECT_EQ(browser.Evaluate("document.querySelectorAll('.flag').length"), 1);
    EXPECT_TRUE(browser.Screenshot(docs / "console-requests.png"));

    ASSERT_TRUE(browser.Navigate(console + "/requests/" + id, "/requests/" + id)) << browser.error();
    // The e-mail arrives as text, never as markup, and no script of the page's own was blocked from running.
    EXPECT_EQ(browser.Evaluate("document.getElementById('email').textContent"),
              "<script>alert(1)</script>@example.com");
    EXPECT_EQ(browser.Evaluate("document.querySelectorAll('main script').length"), 0);
    EXPECT_TRUE(browser.Screenshot(docs / "console-request.png"));
    ASSERT_TRUE(
        browser.EvaluateAndWait("document.getElementById('payoutRef').value = 'PAYPAL-5TX81';"
                                "document.getElementById('approve').click();",
                                "/requests/" + id))
        << browser.error();
    // The redirect lands on the same path; wait for the decided page itself.
    for (int i = 0;
         i < 100 && browser.Evaluate("document.getElementById('requestState').textContent") != "approved";
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(browser.Evaluate("document.getElementById('requestState').textContent"), "approved");
    EXPECT_EQ(server.server.reviews().Find(id)->state, "approved");
    EXPECT_EQ(server.server.reviews().Find(id)->payoutRef, "PAYPAL-5TX81");
    EXPECT_TRUE(browser.Screenshot(docs / "console-request-approved.png"));

    ASSERT_TRUE(browser.Navigate(console + "/config", "/config")) << browser.error();
    EXPECT_TRUE(browser.Screenshot(docs / "console-config.png"));
    ASSERT_TRUE(browser.Navigate(console + "/summary", "/summary")) << browser.error();
    EXPECT_EQ(browser.Evaluate("document.querySelector('#paid td').textContent"), "PayPal");
    EXPECT_TRUE(browser.Screenshot(docs / "console-summary.png"));
}

}  // namespace
