// The server's log lines: a client's long value is cut on whole characters; each expiry has its line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "rewardserver/JsonLog.h"
#include "rewardserver/ReviewStore.h"
#include "rewardserver/Schema.h"

namespace rewardserver {
namespace {

// The lines written while `write` runs.
std::string captured(const std::function<void()>& write) {
    // The process id in the name keeps test processes running at once out of each other's file.
    const auto file = std::filesystem::temp_directory_path() / ("log_" + std::to_string(::getpid()));
    // Text buffered before the swap must go to the real stderr, not into the capture.
    std::fflush(stderr);
    // This duplicate is the only way back to the old stderr once descriptor 2 points at the file.
    const int saved = ::dup(STDERR_FILENO);
    FILE* sink = std::fopen(file.c_str(), "w");
    ::dup2(::fileno(sink), STDERR_FILENO);
    // Quiet mode belongs to the whole process and may have been switched on earlier; it stays off
    // after this call.
    JsonLog::SetQuiet(false);
    write();
    // Flushed while descriptor 2 still is the file; later, the remaining lines would land on the
    // restored stderr and be missing from the result.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::fclose(sink);
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    return text;
}

TEST(JsonLog, ALongClientValueIsCutOnACharacterWithTheRestCounted) {
    const std::string value = std::string(1500, 'x') + std::string(2000, 'y');
    // 'é' is two bytes, so after one 'a' the cut falls inside a character unless it steps back.
    std::string accented = "a";
    // Characters end at the odd offsets 1, 3, 5 and so on, so an even limit falls inside one. Of
    // these 1201 bytes a limit of 100 would keep 99 and count 1102 as cut, hence the -1 and +1 in
    // the expected text.
    for (int i = 0; i < 600; ++i) accented += "é";
    const std::string text = captured([&] {
        JsonLog::Write("redeem", {{"item", value}, {"nested", {{"email", accented}}}, {"value", 5}});
    });
    // Checked first because the parse below accepts one JSON document, not several lines.
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    const auto line = nlohmann::json::parse(text);
    const std::string item = line["item"];
    EXPECT_EQ(item, value.substr(0, JsonLog::maxTextBytes) + "[cut: " +
                        std::to_string(value.size() - JsonLog::maxTextBytes) + " more bytes]");
    const std::string email = line["nested"]["email"];
    EXPECT_EQ(email, accented.substr(0, JsonLog::maxTextBytes - 1) + "[cut: " +
                         std::to_string(accented.size() - JsonLog::maxTextBytes + 1) + " more bytes]");
    EXPECT_EQ(line["value"], 5);
    // The two texts hold 4701 bytes together, so the line can be this short only if both were cut,
    // the nested one too.
    EXPECT_LT(text.size(), 1400u);
}

TEST(JsonLog, EachExpiryIsLoggedOnceWithoutTheDevicesName) {
    auto database = SqlDatabase::Open(":memory:");
    Schema::Migrate(*database);
    // The store reads this variable through the lambda, so the test moves time forward by changing
    // it and never sleeps.
    long long now = 1'700'000'000;
    ReviewStore store(*database, 86400, [&now] { return now; });
    const auto first = store.Submit({"brixel", "device-secret", "PayPal", "PayPal $5", 5, 12, "", "", "", "{}"});
    store.Submit({"brixel", "device-secret", "PayPal", "PayPal $5", 5, 12, "", "", "", "{}"});
    // One second past the 86400 given to the store, so both requests are overdue without resting
    // on what happens at the exact limit.
    now += 86401;
    const std::string text = captured([&] {
        // The first call expires both requests, the second finds nothing left and must not log
        // them again: two lines for two calls.
        EXPECT_EQ(store.ExpireDue(), 2);
        EXPECT_EQ(store.ExpireDue(), 0);
    });
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    const auto line = nlohmann::json::parse(text.substr(0, text.find('\n')));
    EXPECT_EQ(line["event"], "expired");
    EXPECT_EQ(line["device"], "d***");
    EXPECT_EQ(line["value"], 5.0);
    // Searches the whole capture, so the second line is covered as well as the parsed one.
    EXPECT_EQ(text.find("device-secret"), std::string::npos);
    EXPECT_NE(text.find(first.reviewId), std::string::npos);
}

}  // namespace
}  // namespace rewardserver
