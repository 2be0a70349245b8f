// The executable's start-up contract: the ready line with the real port, and a clear refusal of a bad key.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "RewardServerProcess.h"

namespace {

using testing_support::RewardServerProcess;

// Started on port zero, the server takes a free port and must report that one; the pattern wants
// the loopback address and a port without a leading zero, so an echoed 0 fails.
TEST(ServerProcess, PortZeroPrintsTheRealLoopbackPort) {
    RewardServerProcess server;
    ASSERT_TRUE(server.running());
    EXPECT_TRUE(std::regex_match(server.host(), std::regex(R"(http://127\.0\.0\.1:[1-9][0-9]*)"))) << server.host();
}

TEST(ServerProcess, RefusesAKeyThatIsNotSixteenCharacters) {
    std::string standardError;
    EXPECT_EQ(RewardServerProcess::RunToExit({"--port", "0", "--key", "0123456789"}, standardError), 2);
    EXPECT_NE(standardError.find("the key must be exactly 16 characters"), std::string::npos) << standardError;
    // The message states the rule without repeating the refused key.
    EXPECT_EQ(standardError.find("0123456789"), std::string::npos);
}

TEST(ServerProcess, RefusesAConfigurationThatIsNotJson) {
    // The process id keeps parallel runs from sharing one file.
    const auto file = std::filesystem::temp_directory_path() / ("not_json_" + std::to_string(::getpid()) + ".json");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // server starts.
    std::ofstream(file) << "<html>not a configuration</html>";
    std::string standardError;
    EXPECT_EQ(RewardServerProcess::RunToExit({"--port", "0", "--key", RewardServerProcess::key, "--config", file.string()},
                                             standardError),
              1);
    std::filesystem::remove(file);
    EXPECT_NE(standardError.find("is not JSON"), std::string::npos) << standardError;
}

}  // namespace
