// `cmake --install` of the server: what it puts where, and that the installed copy, moved elsewhere, serves
// its shipped configuration with the source and build trees out of its reach.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "RewardServerProcess.h"
#include "reward/transport/QivCipher.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::RewardServerProcess;

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the rest of the command in a mount namespace of its own with an empty file system over each hidden
// folder (the build tree first: it may lie inside the sources).
std::vector<std::string> hiding(const std::vector<std::string>& folders) {
    std::string script;
    for (size_t i = 0; i < folders.size(); ++i)
        script += "mount -t tmpfs tmpfs \"$" + std::to_string(i + 1) + "\" && ";
    script += "shift " + std::to_string(folders.size()) + " && exec \"$@\"";
    std::vector<std::string> command{"/usr/bin/unshare", "-rm", "/bin/sh", "-c", script, "sh"};
    command.insert(command.end(), folders.begin(), folders.end());
    return command;
}

class Install : public testing::Test {
  protected:
    void TearDown() override {
        for (const auto& folder : {prefix, moved}) fs::remove_all(folder);
    }
    fs::path prefix = fs::temp_directory_path() / ("brixel_install_" + std::to_string(::getpid()));
    fs::path moved = fs::temp_directory_path() / ("brixel_moved_" + std::to_string(::getpid()));
};

TEST_F(Install, TheInstalledServerMovedAwayServesItsShippedConfigurationWithoutTheTreesItWasBuiltIn) {
    std::string output, errors;
    const int installed = testing_support::RunToEnd(
        BRIXEL_CMAKE_COMMAND, {"--install", BRIXEL_BUILD_DIR, "--prefix", prefix.string()}, output, errors);
    ASSERT_TRUE(WIFEXITED(installed) && WEXITSTATUS(installed) == 0) << output << errors;
    const std::string unit = readText(prefix / "share/brixel/systemd/brixel-reward-server.service");
    for (const std::string& line :
         {"ExecStart=" + (prefix / "bin/brixel-reward-server").string() + " ",
          std::string("NoNewPrivileges=yes\n"), std::string("ProtectSystem=strict\n"),
          std::string("PrivateTmp=yes\n"), std::string("ProtectHome=yes\n"), std::string("EnvironmentFile=")})
        EXPECT_NE(unit.find(line), std::string::npos) << line;
    fs::rename(prefix, moved);
    for (const char* file :
         {"bin/brixel-reward-server", "bin/brixel-economy", "share/brixel/default_config.json",
          "share/brixel/profiles.json", "share/brixel/puzzle.json"})
        EXPECT_TRUE(fs::exists(moved / file)) << file;

    // Where namespaces are refused (some containers), the moved copy still shows that its own place comes
    // first.
    const bool canHide =
        testing_support::RunToEnd("/usr/bin/unshare", {"-rm", "/bin/true"}, output, errors) == 0;
    if (!canHide) std::cerr << "no mount namespace here: the trees stay reachable for this run\n";
    const std::vector<std::string> folders{BRIXEL_BUILD_DIR, BRIXEL_SOURCE_DIR};
    if (canHide) {
        std::vector<std::string> look = hiding(folders);
        look.insert(look.end(),
                    {"/usr/bin/test", "!", "-e", std::string(BRIXEL_SOURCE_DIR) + "/rewardserver"});
        ASSERT_EQ(testing_support::RunToEnd(look.front(), {look.begin() + 1, look.end()}, output, errors), 0)
            << "the sources are still reachable: " << errors;
    }
    std::vector<std::string> command = canHide ? hiding(folders) : std::vector<std::string>{};
    command.push_back((moved / "bin/brixel-reward-server").string());
    RewardServerProcess server({"--db", ":memory:"}, command);
    ASSERT_TRUE(server.running());
    httplib::Client client(server.host());
    const auto cipher = QivNS::QivCipher::Create(RewardServerProcess::key);
    const auto answer =
        client.Post("/mulitConfigV2_1", cipher->Encrypt(R"({"gameId":"brixel"})"), "text/plain");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
    const json served = json::parse(cipher->Decrypt(answer->body).value_or("null"), nullptr, false);
    EXPECT_EQ(served, json::parse(readText(moved / "share/brixel/default_config.json")));
    EXPECT_TRUE(served.is_object() && served.value("isSuccess", false));

    // The simulator the console runs finds its profiles and levels there too.
    std::vector<std::string> economy = canHide ? hiding(folders) : std::vector<std::string>{};
    economy.push_back((moved / "bin/brixel-economy").string());
    economy.insert(economy.end(), {"--players", "2", "--days", "1", "--threads", "1"});
    const int simulated =
        testing_support::RunToEnd(economy.front(), {economy.begin() + 1, economy.end()}, output, errors);
    EXPECT_TRUE(WIFEXITED(simulated) && WEXITSTATUS(simulated) == 0) << errors;
    EXPECT_NE(output.find((moved / "share/brixel/default_config.json").string()), std::string::npos);

    if (!canHide) return;
    // Without its shipped configuration the server says where it looked instead of reaching for the build
    // tree.
    fs::remove(moved / "share/brixel/default_config.json");
    std::vector<std::string> bare = hiding(folders);
    bare.insert(bare.end(), {(moved / "bin/brixel-reward-server").string(), "--port", "0", "--key",
                             RewardServerProcess::key, "--db", ":memory:"});
    const int refused =
        testing_support::RunToEnd(bare.front(), {bare.begin() + 1, bare.end()}, output, errors);
    EXPECT_TRUE(WIFEXITED(refused) && WEXITSTATUS(refused) == 2) << errors;
    EXPECT_NE(
        errors.find("no shipped configuration at " + (moved / "share/brixel/default_config.json").string()),
        std::string::npos)
        << errors;
}

}  // namespace
