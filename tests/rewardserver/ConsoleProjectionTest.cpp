// The console's projections with stand-in simulators: one that is slow, one that fails, one that shows its
// limits, one that counts its runs; none of them holds up serving a candidate, and a document is projected
// once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "InProcessServer.h"
#include "reward/config/DocumentDigest.h"

namespace {

using nlohmann::json;
using testing_support::InProcessServer;

const httplib::Headers bearer = {{"Authorization", std::string("Bearer ") + testing_support::testAdminToken}};

// A report with two figures the page shows: median time to the first PayPal tier and PayPal per 1,000 videos.
constexpr const char* fakeReport =
    R"({"profiles":[{"profile":"casual","tiers":[{"currency":"PayPal","tier":0,"name":"PayPal $5",)"
    R"("reach":{"days":{"p50":{"value":4}}}}],"currencies":[{"currency":"PayPal","payout_per_1000_videos":{"value":1.3}}]}]})";

// Owns a scratch folder for scripts and their traces, and deletes it at the end. The folder is
// named by process, so two Stands alive at once would share it and the first to go would empty the
// other. Declare it before the server that uses it: locals are destroyed in reverse order, so the
// server goes first and its scripts outlive it.
struct Stand {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("projection_" + std::to_string(::getpid()));

    Stand() { std::filesystem::create_directories(folder); }
    ~Stand() { std::filesystem::remove_all(folder); }

    // An executable shell script; the server runs it with brixel-economy's arguments, never through a shell.
    std::string script(const std::string& name, const std::string& body) const {
        const auto file = folder / name;
        // The temporary stream closes the file at the end of the statement; a script still open
        // for writing could not be executed on Linux.
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        ::chmod(file.c_str(), 0700);
        return file.string();
    }
    // Writes the fake report where --json asks and counts the run.
    std::string counting() const {
        std::ofstream(folder / "report.json") << fakeReport;
        // The loop walks the arguments one by one, and when it meets --json it keeps the following
        // argument as the output path. Each run appends one line to `runs`, which is what runs()
        // counts.
        return script("counting",
                      "while [ $# -gt 0 ]; do [ \"$1\" = --json ] && out=$2; shift; done\n"
                      "echo run >> '" +
                          (folder / "runs").string() +
                          "'\n"
                          "cp '" +
                          (folder / "report.json").string() + "' \"$out\"");
    }
    int runs() const {
        // Before the first run there is no such file; the stream then fails to open, no line is
        // read and the count is 0.
        std::ifstream in(folder / "runs");
        int lines = 0;
        for (std::string line; std::getline(in, line);) ++lines;
        return lines;
    }
};

rewardserver::ServerOptions optionsWith(const std::string& binary, int seconds, long long memoryMb = 0) {
    auto options = testing_support::serverOptions();
    options.economyBinary = binary;
    options.projectionSeconds = seconds;
    options.projectionMemoryMb = memoryMb;
    return options;
}

// The served document with PayPal's first band paying a tenth: a candidate that needs no confirmation.
std::string candidate(const std::string& served, const char* band = "0,0.05,0.15") {
    json document = json::parse(served);
    // Another band gives another text and so another digest, which is how one served document
    // yields several distinct candidates.
    document["data"]["mulit_currency"][0]["cash_rule"]["params"][0] = band;
    return document.dump();
}

json projectionOf(httplib::Client& console, const std::string& digest) {
    const auto answer = console.Get("/config/candidate/" + digest, bearer);
    EXPECT_TRUE(answer && answer->status == 200);
    // Without an answer this is a null value, whose "stage" equals neither final stage, so
    // settled() goes on polling.
    return answer ? json::parse(answer->body, nullptr, false)["projection"] : json();
}

// Polls for up to 300 × 50 ms, about 15 s, and then returns whatever stage there is, so a
// projection that hangs shows up as a failed expectation in the caller and not as an endless test.
json settled(httplib::Client& console, const std::string& digest) {
    for (int i = 0; i < 300; ++i) {
        json projection = projectionOf(console, digest);
        if (projection["stage"] == "done" || projection["stage"] == "failed") return projection;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return projectionOf(console, digest);
}

TEST(ConsoleProjection, ASlowOrFailingProjectionIsReportedAndNeverHoldsUpServingTheCandidate) {
    Stand stand;
    struct Case {
        const char* what;
        std::string binary;
        int seconds;
        std::string error;  // a pattern of what the page and the answer say
        // Stays last with a default, so the cases that do not set a memory limit can leave it out.
        long long memoryMb = 0;
    };
    // Each error is a pattern for the whole message, not for a part of it. The missing simulator's
    // message holds the scratch folder's path, which differs with every process, hence the `.*` in
    // that pattern.
    const Case cases[] = {
        {"slow", stand.script("slow", "sleep 30"), 1, "took longer than 1 s and was stopped"},
        {"failing", stand.script("failing", "echo 'brixel-economy: boom' >&2; exit 1"), 20,
         "exited with status 1: brixel-economy: boom"},
        // Four threads of two seconds each: eight seconds of CPU time; 256 MB of address space in KB.
        {"limited",
         stand.script("limited",
                      "echo \"cpu $(ulimit -t) core $(ulimit -c) memory $(ulimit -v)\" >&2; exit 3"),
         2, "exited with status 3: cpu 8 core 0 memory 262144", 256},
        {"missing", (stand.folder / "absent").string(), 20,
         "cannot run the simulator .*absent: not an executable file"},
        {"no report", stand.script("silent", "exit 0"), 20, "wrote no report of a usable size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets its own server, so no projection or served version carries over from the
        // case before.
        InProcessServer server{optionsWith(c.binary, c.seconds, c.memoryMb)};
        httplib::Client console = server.consoleClient();
        const std::string served = json::parse(console.Get("/config", bearer)->body)["document"];
        const std::string document = candidate(served);
        const auto posted = console.Post("/config/candidate", bearer, document, "application/json");
        ASSERT_TRUE(posted && posted->status == 200);
        const std::string digest = json::parse(posted->body)["digest"];
        // The digest is taken over the exact text posted, so the same string must be posted again
        // below; a document formatted differently would count as another one.
        EXPECT_EQ(digest, QivNS::DocumentSha256(document));

        // Serving it at once: accepted while its projection has not finished.
        const auto began = std::chrono::steady_clock::now();
        // The slow simulator is stopped only after 1 s, so a server that waited for the projection
        // before answering would exceed the 900 ms allowed below.
        const auto serving = console.Post("/config?note=now", bearer, document, "application/json");
        ASSERT_TRUE(serving);
        EXPECT_EQ(serving->status, 200);
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(900));
        // Only the slow case is sure to be unfinished at this point; the other simulators may
        // already have failed.
        if (c.seconds == 1) {
            EXPECT_NE(projectionOf(console, digest)["stage"], "failed");
        }

        const json projection = settled(console, digest);
        EXPECT_EQ(projection["stage"], "failed");
        EXPECT_TRUE(std::regex_match(projection["error"].get<std::string>(), std::regex(c.error)))
            << projection["error"];
        // The failure arrives after the candidate was served and does not roll it back.
        EXPECT_EQ(server.server.configs().Current().document, document);

        // The browser's page says it too, as text.
        const auto login = console.Post("/login", "token=" + std::string(testing_support::testAdminToken),
                                        "application/x-www-form-urlencoded");
        // Only the name=value part before the first semicolon goes back to the server; the
        // cookie's attributes are meant for the browser.
        const std::string cookie =
            login->get_header_value("Set-Cookie").substr(0, login->get_header_value("Set-Cookie").find(';'));
        // The same address answers with JSON to the bearer token, as projectionOf() relies on, and
        // with an HTML page to the session cookie.
        const auto page = console.Get("/config/candidate/" + digest, {{"Cookie", cookie}});
        ASSERT_TRUE(page && page->status == 200);
        EXPECT_NE(
            page->body.find("id=\"candidateProjectionFailed\">The projection of the candidate failed: " +
                            projection["error"].get<std::string>() + "."),
            std::string::npos);
    }
}

TEST(ConsoleProjection, ADocumentIsProjectedOnceWhateverAsksForItAndEachDigestHasItsOwn) {
    Stand stand;
    InProcessServer server{optionsWith(stand.counting(), 20)};
    httplib::Client console = server.consoleClient();
    const std::string served = json::parse(console.Get("/config", bearer)->body)["document"];
    const std::string first = candidate(served), second = candidate(served, "0,0.5,3");
    std::string digests[2];
    // The second round posts the same two texts again, so four posts must lead to only two
    // candidate projections, whether the earlier ones are still running or already done.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 2; ++i) {
            const auto posted =
                console.Post("/config/candidate", bearer, i == 0 ? first : second, "application/json");
            ASSERT_TRUE(posted && posted->status == 200);
            digests[i] = json::parse(posted->body)["digest"];
        }
    ASSERT_NE(digests[0], digests[1]);
    // Both candidates must be finished before the runs are counted, or a late run could be missed.
    for (const std::string& digest : digests) ASSERT_EQ(settled(console, digest)["stage"], "done");
    // The served version was asked for by the page and by each candidate.
    const json page = json::parse(console.Get("/config", bearer)->body);
    EXPECT_EQ(page["digest"], QivNS::DocumentSha256(served));
    EXPECT_EQ(page["projection"]["stage"], "done");
    // One run for the served document and one for each of the two candidates.
    EXPECT_EQ(stand.runs(), 3);

    const json figures = projectionOf(console, digests[0])["figures"];
    // The last two figures come from fakeReport: its median of 4 is shown as "4.0 days" and its
    // payout of 1.3 as "$1.30".
    ASSERT_EQ(figures.size(), 3u);
    EXPECT_EQ(figures[1]["label"], "casual: median time to the first PayPal tier");
    EXPECT_EQ(figures[1]["text"], "4.0 days");
    EXPECT_EQ(figures[2]["label"], "casual: PayPal paid per 1,000 videos");
    EXPECT_EQ(figures[2]["text"], "$1.30");

    // A document the game could not read is refused before anything runs.
    EXPECT_EQ(console.Post("/config/candidate", bearer, "{\"isSuccess\": tru", "application/json")->status,
              400);
    // A well-formed digest that nobody posted is unknown, and asking for it starts no run: the
    // count below stays at 3.
    EXPECT_EQ(console.Get("/config/candidate/" + std::string(64, 'a'), bearer)->status, 404);
    EXPECT_EQ(stand.runs(), 3);
}

TEST(ConsoleProjection, TheConfirmationOfAChangeToTiersShowsTheProjectionBesideTheServedOne) {
    Stand stand;
    InProcessServer server{optionsWith(stand.counting(), 20)};
    httplib::Client console = server.consoleClient();
    // Read from the server object and not through the page, so the served version's projection is
    // first asked for by the candidate posted below.
    json document = json::parse(server.server.configs().Current().document);
    document["data"]["mulit_currency"][0]["item_configs"].erase(1);  // players hold PayPal tiers by position
    const std::string fewer = document.dump();
    // Waits for the candidate's projection first, so that the confirmation page already has
    // figures to show and not a projection still running.
    ASSERT_EQ(
        settled(console, json::parse(console.Post("/config/candidate", bearer, fewer, "application/json")
                                         ->body)["digest"])["stage"],
        "done");
    const auto login = console.Post("/login", "token=" + std::string(testing_support::testAdminToken),
                                    "application/x-www-form-urlencoded");
    const std::string cookie =
        login->get_header_value("Set-Cookie").substr(0, login->get_header_value("Set-Cookie").find(';'));
    std::smatch csrf;
    const std::string configPage = console.Get("/config", {{"Cookie", cookie}})->body;
    // The form's hidden token has to be sent back with the cookie. The raw string needs its own
    // delimiter because the pattern contains a parenthesis followed by a quote, which would end a
    // plain one.
    ASSERT_TRUE(std::regex_search(configPage, csrf, std::regex(R"re(name="csrf" value="([0-9a-f]+)")re")));
    httplib::MultipartFormDataItems form = {{"document", fewer, "", ""}, {"csrf", csrf[1].str(), "", ""}};
    // Status 200 alone does not tell a confirmation from a served document, since serving a
    // harmless candidate answers 200 too. The differences on the page and the version that stays
    // at 1 show that nothing was served yet.
    const auto confirm = console.Post("/config", {{"Cookie", cookie}}, form);
    ASSERT_TRUE(confirm && confirm->status == 200);
    EXPECT_NE(confirm->body.find("id=\"differences\""), std::string::npos);
    EXPECT_NE(confirm->body.find("<td class=\"candidate\" data-value=\"4\">4.0 days</td>"),
              std::string::npos);
    // Both columns read the same fake report and so show the same 4.0 days; only the cell's class
    // tells the candidate from the served version.
    EXPECT_NE(confirm->body.find("<td class=\"served\" data-value=\"4\">4.0 days</td>"), std::string::npos);
    EXPECT_EQ(server.server.configs().Current().version, 1);
    // One run for each document: the config page and the confirmation reuse the results already
    // there.
    EXPECT_EQ(stand.runs(), 2);
}

TEST(ConsoleProjection, AFailedProjectionRunsAgainOnlyOnceItsRetryTimeHasPassed) {
    for (const int retrySeconds : {1, 3600}) {
        SCOPED_TRACE(retrySeconds);
        // The marker file `failed` is the script's memory: the first run creates it and exits with
        // 1, and later runs find it and write the report. Each retry time has its own Stand, so
        // the marker is gone when the second one starts.
        Stand stand;
        // Fails the first time, as a projection on a busy machine might, then writes its report.
        const std::string flaky = stand.script(
            "flaky", "echo run >> '" + (stand.folder / "runs").string() + "'\n" + "[ -e '" +
                         (stand.folder / "failed").string() + "' ] || { touch '" + (stand.folder / "failed").string() +
                         "'; exit 1; }\n" + "while [ $# -gt 0 ]; do [ \"$1\" = --json ] && out=$2; shift; done\n" +
                         "echo '" + fakeReport + "' > \"$out\"");
        rewardserver::ConfigProjections projections({flaky, 20, 30, 1, 20, 0}, std::chrono::seconds(retrySeconds));
        // For() both starts a projection and tells its state, so polling it is what sets off a
        // retry. It is asked every 25 ms, for about 5 s at most, so the first failure is seen well
        // before a retry time of 1 s has passed.
        const auto settle = [&] {
            for (int i = 0; i < 200; ++i) {
                const auto projection = projections.For("{}");
                if (!rewardserver::ConsolePages::Running(projection)) return projection;
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
            return projections.For("{}");
        };
        EXPECT_EQ(settle().stage, rewardserver::ConfigProjections::Stage::failed);
        // Longer than the retry time of 1 s and far shorter than 3600 s, so only the first of the
        // two may run again.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        const bool retried = retrySeconds == 1;
        EXPECT_EQ(settle().stage, retried ? rewardserver::ConfigProjections::Stage::done
                                          : rewardserver::ConfigProjections::Stage::failed);
        // Two runs are the failure and its retry; with 3600 s the polling must go on returning the
        // first failure without starting the script again.
        EXPECT_EQ(stand.runs(), retried ? 2 : 1);
    }
}

TEST(ConsoleProjection, CandidatesNeedTheOperatorAndABrowsersCsrfToken) {
    Stand stand;
    InProcessServer server{optionsWith(stand.counting(), 20)};
    httplib::Client console = server.consoleClient();
    const std::string served = json::parse(console.Get("/config", bearer)->body)["document"];
    // Posted with the operator's token, so the digest is known and the answers below turn on who
    // is asking, not on a missing candidate.
    const std::string digest = json::parse(
        console.Post("/config/candidate", bearer, candidate(served), "application/json")->body)["digest"];
    // Neither posting a candidate nor reading one works without credentials.
    EXPECT_EQ(console.Post("/config/candidate", candidate(served, "0,1,2"), "application/json")->status, 401);
    EXPECT_EQ(console.Get("/config/candidate/" + digest)->status, 401);
    const auto login = console.Post("/login", "token=" + std::string(testing_support::testAdminToken),
                                    "application/x-www-form-urlencoded");
    const std::string cookie =
        login->get_header_value("Set-Cookie").substr(0, login->get_header_value("Set-Cookie").find(';'));
    httplib::MultipartFormDataItems form = {{"document", candidate(served, "0,1,2"), "", ""}};
    // The cookie is valid but the form carries no csrf field, so the answer is 403 and not 401.
    // Reading the candidate changes nothing and needs the cookie alone.
    EXPECT_EQ(console.Post("/config/candidate", {{"Cookie", cookie}}, form)->status, 403);
    EXPECT_EQ(console.Get("/config/candidate/" + digest, {{"Cookie", cookie}})->status, 200);
}

}  // namespace
