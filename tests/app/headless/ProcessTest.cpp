// The real executable in headless mode: a script in, one JSON line per command out, exit 0 after quit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

std::vector<std::string> runHeadless(const std::string& script, const std::string& options, int& exitCode) {
    // CTest runs test cases as parallel processes: each needs its own script file.
    static int runs = 0;
    const std::string scriptFile =
        testing::TempDir() + "brixel-script-" + std::to_string(::getpid()) + "-" + std::to_string(runs++) + ".txt";
    std::ofstream(scriptFile) << script;
    const std::string command =
        std::string(BRIXEL_EXECUTABLE) + " --headless " + options + " < " + scriptFile + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<std::string> lines;
    std::array<char, 4096> buffer{};
    std::string pending;
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) {
        pending += buffer.data();
        if (!pending.empty() && pending.back() == '\n') {
            pending.pop_back();
            lines.push_back(std::exchange(pending, {}));
        }
    }
    const int status = pipe ? pclose(pipe) : -1;
    std::remove(scriptFile.c_str());
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return lines;
}

}  // namespace

TEST(HeadlessProcess, AnswersEveryCommandWithOneJsonLineAndQuitsCleanly) {
    int exitCode = -1;
    const auto lines = runHeadless("scene\n\ntap //CountButton\nnonsense\nadvance 0.25\nquit\nscene\n",
                                   "--scene demo --seed 5 --dt 0.05", exitCode);
    ASSERT_EQ(lines.size(), 5u) << "blank lines are skipped and nothing is read after quit";
    for (const auto& line : lines) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "demo");
    EXPECT_TRUE(nlohmann::json::parse(lines[2]).contains("error"));
    EXPECT_EQ(nlohmann::json::parse(lines[3])["frame"], 7) << "two start frames and five of 0.05 s";
    EXPECT_EQ(exitCode, 0);
}

TEST(HeadlessProcess, UnknownSceneAndBadOptionsExitNonZero) {
    int exitCode = 0;
    runHeadless("quit\n", "--scene nowhere", exitCode);
    EXPECT_EQ(exitCode, 2);
    runHeadless("quit\n", "--seed many", exitCode);
    EXPECT_EQ(exitCode, 2);
}

TEST(HeadlessProcess, AScriptWatchesTheContinueVideoAndTheDeviceFilesStayBesideThePreferences) {
    const std::string folder = testing::TempDir() + "brixel-ads-process-" + std::to_string(::getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    int exitCode = -1;
    const auto lines = runHeadless(
        "pref set int index 6\npref set int SwitchScenes 2\ntap //Scene2_btn\nads next reward\ntap //AD_btn\n"
        "advance 0.2\nscene\npref get Continue\nads state\nquit\n",
        "--prefs " + folder + "/prefs.db", exitCode);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(nlohmann::json::parse(lines[4])["hit"], "AD_btn");
    EXPECT_EQ(nlohmann::json::parse(lines[6])["index"], 1) << "the paid video continued the saved game";
    EXPECT_EQ(nlohmann::json::parse(lines[7])["value"], 1);
    EXPECT_FALSE(nlohmann::json::parse(lines[8])["inProgress"]);
    EXPECT_EQ(exitCode, 0);
    for (const char* file : {"device_id", "push_token", "prefs.db"})
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + file)) << file;
    std::filesystem::remove_all(folder);
}
