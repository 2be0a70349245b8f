// The real executable in headless mode: a script in, one JSON line per command out, exit 0 after quit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/PreferenceStore.h"
#include "tests/support/WriteLock.h"
#include "RewardServerProcess.h"

namespace {

// Runs the game once over a whole script and returns its output lines without their newlines. The
// shell's exec makes the game take the shell's place, so the status from pclose is the game's own
// and limits set in shellPrefix apply to it. exitCode becomes -1 when the pipe could not be opened
// or the game was ended by a signal.
std::vector<std::string> runHeadless(const std::string& script, const std::string& options, int& exitCode,
                                     const std::string& shellPrefix = "") {
    // CTest runs test cases as parallel processes: each needs its own script file.
    static int runs = 0;
    // The process id separates parallel test processes, and the counter separates several runs
    // within one of them.
    const std::string scriptFile =
        testing::TempDir() + "brixel-script-" + std::to_string(::getpid()) + "-" + std::to_string(runs++) + ".txt";
    // The temporary stream closes at the end of this statement, so the script is completely
    // written before the game opens it.
    std::ofstream(scriptFile) << script;
    const std::string command =
        shellPrefix + "exec " + BRIXEL_EXECUTABLE + " --headless " + options + " < " + scriptFile + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<std::string> lines;
    std::array<char, 4096> buffer{};
    std::string pending;
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) {
        pending += buffer.data();
        // fgets returns at most 4095 characters at a time, so a longer answer arrives in pieces.
        // They are joined until the newline comes; text left without one at the end is not
        // returned.
        if (!pending.empty() && pending.back() == '\n') {
            pending.pop_back();
            lines.push_back(std::exchange(pending, {}));
        }
    }
    const int status = pipe ? pclose(pipe) : -1;
    // Only after pclose, when the game has ended and no longer needs its input.
    std::remove(scriptFile.c_str());
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return lines;
}

}  // namespace

TEST(HeadlessProcess, AnswersEveryCommandWithOneJsonLineAndQuitsCleanly) {
    int exitCode = -1;
    const auto lines = runHeadless("scene\n\ntap //CountButton\nnonsense\nadvance 0.25\nquit\nscene\n",
                                   "--scene demo --seed 5 --dt 0.05", exitCode);
    // Seven script lines give five answers: scene, tap, nonsense, advance and quit. The blank line
    // and the scene after quit give none.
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
    // The script holds nothing but quit, so a bad option that was let through would end with 0
    // instead of 2. Both unreadable values and readable ones out of range are tried.
    for (const char* options : {"--seed many", "--dt fast", "--dt 0", "--dt 1e-9", "--dt 1e9", "--frames many", "--frames 0"}) {
        exitCode = 0;
        runHeadless("quit\n", options, exitCode);
        EXPECT_EQ(exitCode, 2) << options;
    }
}

// Forks by hand instead of using runHeadless, because the memory map under /proc has to be read
// while the game is still running. The game is kept waiting for its next command meanwhile.
TEST(HeadlessProcess, MapsNoneOfTheDesktopLibraries) {
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        // The copies on standard input and output stay open. If the child kept the write end of
        // its own input pipe, it would never see that input end.
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
        execl(BRIXEL_EXECUTABLE, BRIXEL_EXECUTABLE, "--headless", "--scene", "demo", static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves without running the exit handlers or flushing
        // the buffers copied from the test process.
        _exit(127);
    }
    // With the child's ends closed here, a child that dies early gives end of file on the read
    // below instead of blocking it for ever.
    close(toChild[0]);
    close(fromChild[1]);
    FILE* in = fdopen(toChild[1], "w");
    FILE* out = fdopen(fromChild[0], "r");
    std::fputs("scene\n", in);
    // A stream on a pipe is buffered in full, so without the flush the command would stay here
    // while the test waits for its answer.
    std::fflush(in);
    std::array<char, 4096> answer{};
    // The answer proves that the game is past its start, so the libraries it loads at start are
    // mapped by now.
    ASSERT_TRUE(fgets(answer.data(), answer.size(), out)) << "no answer from the headless game";

    std::ifstream maps("/proc/" + std::to_string(child) + "/maps");
    std::vector<std::string> desktopLibraries;
    for (std::string line; std::getline(maps, line);)
        if (line.find("libSDL2") != std::string::npos) desktopLibraries.push_back(line);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(desktopLibraries.empty()) << desktopLibraries.front();

    std::fputs("quit\n", in);
    std::fclose(in);
    int status = 0;
    waitpid(child, &status, 0);
    std::fclose(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(HeadlessProcess, ProgressThatCannotBeSavedEndsWithExitCodeThree) {
    const std::string prefs = testing::TempDir() + "brixel-unsaved-" + std::to_string(::getpid()) + ".db";
    // The temporary store is gone at the end of the statement, leaving an existing save for the
    // lock and the game to open.
    engine::PreferenceStore(prefs).setInt("Existing", 1);
    int exitCode = -1;
    std::vector<std::string> lines;
    {
        // Held for the whole run of the game and released at the end of the block.
        testsupport::WriteLock lock(prefs);
        ASSERT_TRUE(lock.locked());
        lines = runHeadless("pref set int Marker 7\nquit\n", "--scene demo --prefs " + prefs, exitCode);
    }
    EXPECT_EQ(exitCode, 3);
    // The pref set is still answered; the failure shows in the answer to quit and in the exit
    // code.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["ok"], false) << lines[1];
    // SQLite may leave its write-ahead log and shared-memory file beside the database.
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((prefs + suffix).c_str());
}

// The limit is set in the shell that then becomes the game, so it binds the game but not this test
// process. The answers still get through because they go to a pipe, not a file.
TEST(HeadlessProcess, UnderAFileSizeLimitProgressCannotBeSavedAsOnAFullDisk) {
    const std::string prefs = testing::TempDir() + "brixel-limited-" + std::to_string(::getpid()) + ".db";
    engine::PreferenceStore(prefs).setInt("Existing", 1);
    int exitCode = -1;
    // No file may grow: every write fails with EFBIG, which would otherwise be SIGXFSZ.
    const auto lines =
        runHeadless("pref get Existing\npref set int Marker 7\nflush\nquit\n", "--scene demo --prefs " + prefs, exitCode,
                    "ulimit -f 0; ");
    EXPECT_EQ(exitCode, 3) << "the game ends with its own code, not killed by the signal";
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["value"], 1) << "the save is read as it is";
    const auto flushed = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(flushed["ok"], false);
    EXPECT_NE(flushed["error"].get<std::string>().find("disk is full"), std::string::npos) << lines[2];
    // Opened again from the test process, which has no limit: the refused write left no trace in
    // the save.
    EXPECT_EQ(engine::PreferenceStore(prefs).typeOf("Marker"), engine::PrefType::None);
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((prefs + suffix).c_str());
}

TEST(HeadlessProcess, AScriptWatchesTheContinueVideoAndTheDeviceFilesStayBesideThePreferences) {
    const std::string folder = testing::TempDir() + "brixel-ads-process-" + std::to_string(::getpid());
    // A process id can be used again, so files from an earlier run may still be here.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    int exitCode = -1;
    const auto lines = runHeadless(
        "pref set int index 6\npref set int SwitchScenes 2\ntap //Scene2_btn\nads next reward\ntap //AD_btn\n"
        "advance 0.2\nscene\npref get Continue\nads state\nquit\n",
        "--prefs " + folder + "/prefs.db", exitCode);
    // One answer for each command, numbered from 0: the tap on the ad button is 4, scene is 6, the
    // Continue preference 7 and the ads state 8.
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

#ifdef BRIXEL_DESKTOP_BUILT
// Without --headless the game hands over to the desktop executable, which checks the scene before any window.
TEST(HeadlessProcess, WithoutHeadlessTheDesktopExecutableTakesOver) {
    // Configuration and data folders are pointed at a scratch folder, so that the run stays out of
    // the user's own.
    const std::string scratch = testing::TempDir() + "brixel-handover-" + std::to_string(::getpid());
    const std::string command = "XDG_CONFIG_HOME=" + scratch + "/config XDG_DATA_HOME=" + scratch + "/data " +
                                BRIXEL_EXECUTABLE + " --scene nowhere 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    const int status = pclose(pipe);
    std::filesystem::remove_all(scratch);
    // The message is looked for in both output streams, since the command joins standard error to
    // standard output.
    EXPECT_NE(output.find("no such scene 'nowhere'"), std::string::npos) << output;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}
#endif

TEST(HeadlessProcess, AScriptWaitsForTheRewardServerAndCashOutOpens) {
    testing_support::RewardServerProcess server;
    ASSERT_TRUE(server.running());
    int exitCode = -1;
    // The attribution arrives a second into the run; the server's answers then come in real time.
    const auto lines = runHeadless("advance 1.5\nnetwork\ncashout\nquit\n",
                                   "--set reward_host=" + server.host() + " --set reward_key=" +
                                       testing_support::RewardServerProcess::key,
                                   exitCode);
    // The script's network command stands between advance and cashout so that the server's answers
    // are in before cash-out is asked for.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["idle"], true) << lines[1];
    const auto cashout = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(cashout["moduleStatus"], 2) << lines[2];
    EXPECT_EQ(cashout["enabled"], true) << lines[2];
    EXPECT_EQ(exitCode, 0);
}

namespace {

// A headless game driven line by line, so a test can stop it at any moment: by `quit`, or by SIGKILL.
class GameProcess {
public:
    // Starts the game with its input and output on two pipes. O_CLOEXEC closes the original
    // descriptors at exec, while the copies made by dup2 stay open; so neither this game nor one
    // started later holds a stray end. If a pipe cannot be made, the streams stay null and send
    // returns null.
    explicit GameProcess(const std::vector<std::string>& options) {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            std::vector<std::string> args{BRIXEL_EXECUTABLE, "--headless"};
            args.insert(args.end(), options.begin(), options.end());
            std::vector<char*> argv;
            // The pointers lead into the strings of args, so args must be complete before they are
            // taken and must not change before execv.
            for (auto& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        _in = fdopen(in[1], "w");
        _out = fdopen(out[0], "r");
    }
    // Closing the input tells the game that no more commands come, then the wait collects the
    // process. After kill() this is also where the dead process is collected.
    ~GameProcess() {
        if (_in) fclose(_in);
        if (_out) fclose(_out);
        if (_pid > 0) waitpid(_pid, nullptr, 0);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Writes one command and blocks until its answer line arrives. Don't pass a blank line, which
    // the game skips without answering. The answer is read with a single fgets, so it has to fit
    // the buffer; text that is not JSON comes back as a discarded value, not as an exception.
    nlohmann::json send(const std::string& line) {
        if (!_in || !_out) return nullptr;
        fputs((line + "\n").c_str(), _in);
        fflush(_in);
        std::array<char, 65536> buffer{};
        if (!fgets(buffer.data(), buffer.size(), _out)) return nullptr;
        return nlohmann::json::parse(buffer.data(), nullptr, false);
    }
    // Sends the signal without waiting; the destructor waits.
    void kill() {
        if (_pid > 0) ::kill(_pid, SIGKILL);
    }

private:
    pid_t _pid = -1;
    FILE* _in = nullptr;
    FILE* _out = nullptr;
};

// The reward server and a device whose preference file outlives each run of the game.
struct CashOutDevice {
    testing_support::RewardServerProcess server;
    std::filesystem::path folder;
    CashOutDevice() {
        // Emptied once here and then kept, so that successive games of one test find the same
        // save.
        folder = std::filesystem::path(testing::TempDir()) / ("brixel-device-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~CashOutDevice() { std::filesystem::remove_all(folder); }
    std::vector<std::string> options() const {
        return {"--prefs", (folder / "prefs.db").string(), "--set", "reward_host=" + server.host(), "--set",
                std::string("reward_key=") + testing_support::RewardServerProcess::key};
    }
};

// Starts the game and waits for cash-out to open.
std::unique_ptr<GameProcess> startWithCashOut(const CashOutDevice& device) {
    auto game = std::make_unique<GameProcess>(device.options());
    game->send("advance 1.5");
    game->send("network");
    EXPECT_EQ(game->send("cashout")["enabled"], true);
    return game;
}

}  // namespace

// Runs the game twice, ending it once by quit and once by a kill, each time with coins in the air.
// A third run checks the total. If the runs promise a and b, the balances at the three starts must
// be 0, a and a + b.
TEST(HeadlessProcess, CoinsStillFlyingWhenTheGameQuitsOrIsKilledArePaidOnceAtTheNextStart) {
    CashOutDevice device;
    ASSERT_TRUE(device.server.running());
    double promised = 0;
    for (const bool kill : {false, true}) {
        SCOPED_TRACE(kill ? "killed" : "quit");
        auto game = startWithCashOut(device);
        const double before = game->send("cash Amazon")["balance"].get<double>();
        EXPECT_NEAR(before, promised, 1e-9) << "everything promised earlier is in the balance";
        // The rain's final reward pays without a press: its coins are in the air for a moment.
        game->send("receive Amazon RainBT");
        const auto flying = game->send("cash Amazon");
        ASSERT_GT(flying["pending"].get<double>(), 0) << flying;
        EXPECT_NEAR(flying["balance"].get<double>(), before, 1e-9) << "the balance rises only when the coins land";
        promised += flying["pending"].get<double>();
        if (kill) {
            // SIGKILL gives the game no chance to write, so the pending coins have to be on disk
            // beforehand.
            EXPECT_EQ(game->send("flush")["ok"], true);
            game->kill();
        } else {
            EXPECT_EQ(game->send("quit")["ok"], true);
        }
    }
    // The loop's game objects are destroyed at the end of each pass, so the earlier process has
    // ended before this one opens the save.
    auto game = startWithCashOut(device);
    const auto after = game->send("cash Amazon");
    EXPECT_NEAR(after["balance"].get<double>(), promised, 1e-9) << after;
    EXPECT_EQ(after["pending"].get<double>(), 0);
    // A coin that lands in the same run is paid once, and leaves nothing pending.
    game->send("receive Amazon RainBT");
    const double landing = game->send("cash Amazon")["pending"].get<double>();
    game->send("advance 5");
    const auto landed = game->send("cash Amazon");
    EXPECT_NEAR(landed["balance"].get<double>(), promised + landing, 1e-9) << landed;
    EXPECT_EQ(landed["pending"].get<double>(), 0);
    game->send("quit");
}
