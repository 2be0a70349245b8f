// The console's /metrics, scraped from the real server process on both back ends: who may read it, and that
// its families move with the traffic, the decisions, the flags and a failing database.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "InProcessServer.h"
#include "RewardServerProcess.h"
#include "StorageBackends.h"

namespace {

using testing_support::RewardServerProcess;

// Differs from the operator's token, so the tests can tell which of the two opened a path.
constexpr const char* metricsToken = "metrics-token-0123456789-abcdefghij";

// Each sample line, "name{labels}" to its value.
std::map<std::string, double> samplesOf(const std::string& text) {
    std::map<std::string, double> samples;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Skips blank lines and the # HELP and # TYPE lines, which carry no value.
        if (line.empty() || line.starts_with('#')) continue;
        // Splits at the last space because a label's value may hold spaces itself: in `a{b="c d"}
        // 3` the name ends at the brace and the value is 3. A sample with a timestamp after its
        // value would be split wrongly, so the text must have none.
        const size_t space = line.rfind(' ');
        samples[line.substr(0, space)] = std::stod(line.substr(space + 1));
    }
    return samples;
}

class Metrics : public testing::TestWithParam<std::string> {
  protected:
    // The server process gets its tokens through the environment it inherits, so they must be set
    // before a test starts it.
    void SetUp() override {
        ::setenv("BRIXEL_ADMIN_TOKEN", testing_support::testAdminToken, 1);
        ::setenv("BRIXEL_METRICS_TOKEN", metricsToken, 1);
    }
    void TearDown() override {
        ::unsetenv("BRIXEL_ADMIN_TOKEN");
        ::unsetenv("BRIXEL_METRICS_TOKEN");
        // SQLite may leave a write-ahead log and a shared-memory file beside the database.
        // Removing a file that does not exist is no error, so this also suits the PostgreSQL runs.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dbFile.string() + suffix);
    }
    static httplib::Headers bearer(const std::string& token) {
        return {{"Authorization", "Bearer " + token}};
    }
    std::filesystem::path dbFile =
        std::filesystem::temp_directory_path() / ("metrics_" + std::to_string(::getpid()) + ".db");
};

// Walks a table of requests against one server; each row names itself in a failure, so a wrong
// status points at its case.
TEST_P(Metrics, OnlyTheMetricsOrAnOperatorTokenReadsThemAndTheMetricsTokenNothingElse) {
    const std::string db = testing_support::NewDatabaseText(GetParam(), dbFile.string());
    ASSERT_FALSE(db.empty());
    // Port 0 gives the console a free port; an empty consoleHost() would mean it is not being
    // served.
    RewardServerProcess server{{"--db", db, "--admin-port", "0"}};
    ASSERT_FALSE(server.consoleHost().empty());
    httplib::Client console(server.consoleHost());
    struct Case {
        const char* what;
        const char* path;
        httplib::Headers headers;
        int status;
    };
    // The wrong token has the right length and differs only in its last character, so a comparison
    // of a prefix or of the length would let it through. The last row shows that the metrics token
    // opens /metrics but not the console's requests.
    const Case cases[] = {
        {"no token", "/metrics", {}, 401},
        {"a wrong token", "/metrics", bearer("metrics-token-0123456789-abcdefghiX"), 401},
        {"the metrics token", "/metrics", bearer(metricsToken), 200},
        {"an operator's token", "/metrics", bearer(testing_support::testAdminToken), 200},
        {"the metrics token elsewhere", "/api/requests", bearer(metricsToken), 401},
    };
    for (const Case& c : cases) {
        const auto answer = console.Get(c.path, c.headers);
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->status, c.status) << c.what;
        if (c.status == 200 && std::string(c.path) == "/metrics") {
            // Version 0.0.4 is Prometheus' text format, which a scraper recognises by this header.
            EXPECT_EQ(answer->get_header_value("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
        }
    }
}

// Compares a scrape before the traffic with one after it, so the expected figures are differences
// and do not depend on what starting the server already counted.
TEST_P(Metrics, EveryFamilyMovesWithWhatTheServerDoes) {
    const std::string db = testing_support::NewDatabaseText(GetParam(), dbFile.string());
    ASSERT_FALSE(db.empty());
    RewardServerProcess server{{"--db", db, "--admin-port", "0"}};
    ASSERT_FALSE(server.consoleHost().empty());
    httplib::Client game(server.host()), console(server.consoleHost());
    // Uses EXPECT since ASSERT cannot leave a lambda that returns a value; a failed scrape yields
    // an empty text, and the checks that follow then fail too.
    const auto scrape = [&] {
        const auto answer = console.Get("/metrics", bearer(metricsToken));
        EXPECT_TRUE(answer && answer->status == 200);
        return answer ? answer->body : "";
    };
    // This scrape is itself a console request. It is counted only after its answer is written, so
    // it shows up in the next scrape, as the 1 expected for /metrics below.
    const auto before = samplesOf(scrape());

    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game.Get("/timestamp"));
    // An unknown path is counted under "other" without its text or query, so requests for made-up
    // paths do not add label values.
    ASSERT_TRUE(game.Get("/no/such/path?id=1"));
    // The first two devices share an email while their accounts differ, which raises shared_payout
    // once, at the second redeem. The third has an email of its own and raises nothing.
    const std::string first = testing_support::redeemThrough(game, "device-1", 5, 7, "shared@example.com");
    const std::string second = testing_support::redeemThrough(game, "device-2", 5, 7, "shared@example.com");
    const std::string third = testing_support::redeemThrough(game, "device-3", 5, 7, "own@example.com");
    ASSERT_FALSE(first.empty() || second.empty() || third.empty());
    // The start of the form picks the route: "payout_ref=TX-1" goes to /approve, anything else to
    // /reject. The ASSERT leaves only this lambda, not the test.
    const auto decide = [&](const std::string& id, const std::string& form) {
        const auto answer =
            console.Post("/requests/" + id + (form.starts_with("payout") ? "/approve" : "/reject"),
                         bearer(testing_support::testAdminToken), form, "application/x-www-form-urlencoded");
        ASSERT_TRUE(answer && answer->status == 200);
    };
    // Approving the first and rejecting the third leaves only the second pending: one request,
    // worth 5.
    decide(first, "payout_ref=TX-1");
    decide(third, "reason=fraud");

    const std::string text = scrape();
    // The newline ends the match, so a family must be declared with exactly this type.
    for (const char* family :
         {"brixel_reward_requests_total counter", "brixel_reward_request_duration_seconds histogram",
          "brixel_reward_pending_requests gauge", "brixel_reward_pending_value gauge",
          "brixel_reward_oldest_pending_age_seconds gauge", "brixel_reward_decisions_total counter",
          "brixel_reward_flags_total counter", "brixel_reward_database_errors_total counter"})
        EXPECT_NE(text.find(std::string("# TYPE ") + family + "\n"), std::string::npos) << family;
    auto after = samplesOf(text);
    // A labelled sample may appear only once its first event has happened, so one missing from the
    // earlier scrape counts as 0.
    const auto moved = [&](const std::string& sample) {
        const auto was = before.find(sample);
        return after[sample] - (was == before.end() ? 0 : was->second);
    };
    struct Expected {
        std::string sample;
        double moved;
    };
    // Histogram buckets are cumulative, so the +Inf bucket must equal the count, 3 for the three
    // /timestamp requests. The approve path carries {id} in place of the request's real id, which
    // keeps one series for all requests.
    const Expected expected[] = {
        {R"(brixel_reward_requests_total{port="game",path="/timestamp",status="200"})", 3},
        {R"(brixel_reward_requests_total{port="game",path="other",status="404"})", 1},
        {R"(brixel_reward_requests_total{port="game",path="/submitV2_1",status="200"})", 3},
        {R"(brixel_reward_requests_total{port="console",path="/requests/{id}/approve",status="200"})", 1},
        {R"(brixel_reward_requests_total{port="console",path="/metrics",status="200"})", 1},
        {R"(brixel_reward_request_duration_seconds_count{port="game",path="/timestamp"})", 3},
        {R"(brixel_reward_request_duration_seconds_bucket{port="game",path="/timestamp",le="+Inf"})", 3},
        {R"(brixel_reward_pending_requests{currency="PayPal"})", 1},
        {R"(brixel_reward_pending_value{currency="PayPal"})", 5},
        {R"(brixel_reward_decisions_total{decision="approved"})", 1},
        {R"(brixel_reward_decisions_total{decision="rejected"})", 1},
        {R"(brixel_reward_flags_total{flag="shared_payout"})", 1},
        {R"(brixel_reward_database_errors_total)", 0},
    };
    for (const Expected& e : expected) EXPECT_EQ(moved(e.sample), e.moved) << e.sample;
    // Must come before the lookup below, because operator[] would insert a missing sample as 0 and
    // then pass.
    EXPECT_TRUE(after.contains("brixel_reward_oldest_pending_age_seconds"));
    EXPECT_GE(after["brixel_reward_oldest_pending_age_seconds"], 0);
    EXPECT_LE(
        after[R"(brixel_reward_request_duration_seconds_bucket{port="game",path="/timestamp",le="0.001"})"],
        after[R"(brixel_reward_request_duration_seconds_bucket{port="game",path="/timestamp",le="5"})"]);

    // A database that fails every statement on the requests: the redeem answers 503, the scrape still answers
    // with its counters and leaves the pending figures out.
    auto outside = rewardserver::SqlDatabase::Open(db);
    // The rename goes through a connection of its own while the server keeps running, so the
    // server meets the missing table at its next statement on it.
    outside->transact([](rewardserver::SqlSession& session) {
        session.execute("ALTER TABLE reviews RENAME TO reviews_gone");
    });
    // redeemThrough returns "" for every refusal; that this one was a 503 is shown by the counter
    // awaited below.
    EXPECT_TRUE(testing_support::redeemThrough(game, "device-4", 5, 7).empty());
    // A request is counted once its answer is written, so the client may be a moment ahead of the count.
    const std::string refusedRedeem =
        R"(brixel_reward_requests_total{port="game",path="/submitV2_1",status="503"})";
    std::string failing;
    // `failing` starts empty, so at least one scrape is made. At most 100 are, with 99 pauses of
    // 20 ms, about two seconds, before the checks below report what is missing.
    for (int i = 0; i < 100 && !samplesOf(failing).contains(refusedRedeem); ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        failing = scrape();
    }
    after = samplesOf(failing);
    // Taken as a total, not a difference, since no redeem before this one failed.
    EXPECT_EQ(after[refusedRedeem], 1);
    // The redeem, and the pending figures of every scrape since.
    EXPECT_GE(after["brixel_reward_database_errors_total"], 2);
    // The name must be absent from the whole text: a pending figure of 0 would look like an empty
    // queue when the queue could not be read.
    EXPECT_EQ(failing.find("brixel_reward_pending_requests"), std::string::npos);
}

BRIXEL_ON_EACH_BACKEND(Metrics);

}  // namespace
