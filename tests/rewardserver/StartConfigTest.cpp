// A --config given at start passes the console's checks against what is served, on both back ends.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "RewardServerProcess.h"
#include "StorageBackends.h"

namespace {

using nlohmann::json;
using testing_support::RewardServerProcess;

// Starts the reward server repeatedly on one database with different --config arguments and reads
// from /health which config version it then serves. The cases form a chain: each start finds the
// database as the previous one left it, so their order is part of the test. A refused file shows
// as an unchanged version number, an adopted one as the next number. The test parameter names the
// storage back end, and the whole chain runs once for each.
class StartConfig : public testing::TestWithParam<std::string> {
  protected:
    void TearDown() override {
        for (const auto& file : files) std::filesystem::remove(file);
        // SQLite can leave -wal and -shm files beside the database. Removing a path that does not
        // exist is no error, so this also suits a run that never created dbFile.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dbFile.string() + suffix);
    }
    std::string write(const std::string& name, const std::string& text) {
        // The process id keeps test processes running at the same time apart. Within one test each
        // name must differ, or the later text replaces the earlier file.
        const auto file = std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()) + ".json");
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before a server is started on it.
        std::ofstream(file) << text;
        files.push_back(file);
        return file.string();
    }
    // The version served after a start with these arguments; -1 when the server did not start.
    long long servedAfterStart(const std::string& db, std::vector<std::string> args) {
        args.insert(args.begin(), {"--db", db});
        RewardServerProcess server(args);
        // A refused config is not expected to end here: the table wants the old version served,
        // not -1. A missing health reply or a reply without configVersion gives -1 as well.
        if (!server.running()) return -1;
        httplib::Client client(server.host());
        const auto health = client.Get("/health");
        return health ? json::parse(health->body).value("configVersion", -1LL) : -1;
    }
    std::filesystem::path dbFile = std::filesystem::temp_directory_path() / ("start_" + std::to_string(::getpid()) + ".db");
    std::vector<std::filesystem::path> files;
};

TEST_P(StartConfig, ADifferingFileIsRefusedUnlessConfirmedAndAnUnreadableOneAlways) {
    // The first case needs an empty database, and a leftover file under the same process id would
    // already hold a version.
    std::filesystem::remove(dbFile);
    const std::string db = testing_support::NewDatabaseText(GetParam(), dbFile.string());
    ASSERT_FALSE(db.empty());
    std::ifstream shipped(std::string(BRIXEL_SOURCE_DIR) + "/rewardserver/default_config.json");
    const json base = json::parse(shipped);
    json fifty = base, fiftyPaced = base;
    // Both variants raise the tier to 50 and only fiftyPaced also changes a pop rule, so against a
    // served 50 it differs in pacing alone.
    fifty["data"]["mulit_currency"][0]["item_configs"][0]["value"] = "50";
    fiftyPaced["data"]["mulit_currency"][0]["item_configs"][0]["value"] = "50";
    fiftyPaced["data"]["mulit_currency"][0]["pop_rules"][0]["param"] = "7";
    const std::string baseFile = write("base", base.dump()), fiftyFile = write("fifty", fifty.dump()),
                      closedFile = write("closed", R"({"isSuccess": false})"),
                      notConfigFile = write("other", R"({"hello": "world"})"),
                      pacedFile = write("paced", fiftyPaced.dump());
    struct Case {
        const char* what;
        std::vector<std::string> args;
        long long served;
    };
    // Versions run 1, 1, 1, 2, 2, 3, 3, 3, 4, 4. The base file is refused near the end because its
    // 5 differs from the 50 of version 2, while the paced file keeps that 50 and becomes version 4
    // without confirmation.
    const Case cases[] = {
        {"an empty database takes the file", {"--config", baseFile}, 1},
        {"a restart with the same file changes nothing", {"--config", baseFile}, 1},
        {"a tier from 5 to 50 is not adopted unseen", {"--config", fiftyFile}, 1},
        {"unless confirmed", {"--config", fiftyFile, "--config-confirm"}, 2},
        {"closing cash-out needs the confirmation too", {"--config", closedFile}, 2},
        {"closed, confirmed", {"--config", closedFile, "--config-confirm"}, 3},
        {"what the game cannot read, never", {"--config", notConfigFile, "--config-confirm"}, 3},
        // Compared with the last version in which cash-out was open (5 at 50), not with the closed one.
        {"tiers changed since cash-out closed", {"--config", baseFile}, 3},
        {"pacing changed since cash-out closed", {"--config", pacedFile}, 4},
        {"without --config the served version stays", {}, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(servedAfterStart(db, c.args), c.served) << c.what;
}

BRIXEL_ON_EACH_BACKEND(StartConfig);

}  // namespace
