// The simulator's model against the real game, started headless against the reference server: per level, a
// scripted player who always taps the hint's group (the largest, the first in row order) and collects every offer;
// the receive flows it asks for are counted from its log and compared with what the simulator's recorded
// playthroughs of the same levels ask for, within Poisson bounds. Per minute, the gift chest left alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RewardServerProcess.h"
#include "board/model/RewardSchedule.h"
#include "economy/FeatureTimes.h"
#include "economy/LevelPlays.h"
#include "economy/LevelRewards.h"

extern char** environ;

namespace economy {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kFirstLevel = 6;  // the first level number with coins on the tiles
constexpr int kLevels = 20;

// The game in headless mode: one command in, one JSON line out; its log goes to a file.
class HeadlessGame {
public:
    HeadlessGame(const std::vector<std::string>& options, const fs::path& log) {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> all{BRIXEL_EXECUTABLE, "--headless"};
        all.insert(all.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (auto& arg : all) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        _in = fdopen(in[1], "w");
        _out = fdopen(out[0], "r");
    }
    ~HeadlessGame() {
        if (_in) std::fclose(_in);
        if (_out) std::fclose(_out);
        if (_pid > 0) {
            int status = 0;
            waitpid(_pid, &status, 0);
        }
    }

    json send(const std::string& command) {
        std::fprintf(_in, "%s\n", command.c_str());
        std::fflush(_in);
        std::string line;
        for (int c; (c = std::fgetc(_out)) != EOF && c != '\n';) line += static_cast<char>(c);
        return json::parse(line, nullptr, false);
    }

private:
    pid_t _pid = -1;
    FILE* _in = nullptr;
    FILE* _out = nullptr;
};

struct Cell {
    int row, col;
};

// The largest group, the first in row order (row 0 at the bottom), as the simulator's player taps.
std::optional<Cell> hintTap(const json& grid) {
    int best = 1;
    std::optional<Cell> tap;
    std::vector<std::vector<bool>> seen(10, std::vector<bool>(10, false));
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            const int colour = grid[r][c].get<int>();
            if (colour < 0 || seen[r][c]) continue;
            std::vector<Cell> stack{{r, c}};
            seen[r][c] = true;
            int size = 0;
            while (!stack.empty()) {
                const Cell at = stack.back();
                stack.pop_back();
                ++size;
                for (const Cell next : {Cell{at.row + 1, at.col}, Cell{at.row - 1, at.col}, Cell{at.row, at.col + 1},
                                        Cell{at.row, at.col - 1}})
                    if (next.row >= 0 && next.row < 10 && next.col >= 0 && next.col < 10 && !seen[next.row][next.col] &&
                        grid[next.row][next.col].get<int>() == colour) {
                        seen[next.row][next.col] = true;
                        stack.push_back(next);
                    }
            }
            if (size > best) {
                best = size;
                tap = Cell{r, c};
            }
        }
    return tap;
}

// Collects an open receive dialog: the direct button of its card, or its video button after a paid video.
void collect(HeadlessGame& game) {
    const json receive = game.send("cashout")["receive"];
    if (!receive["open"].get<bool>()) return;
    const std::map<std::string, int> card{{"PayPal", 0}, {"Amazon", 1}, {"BTC", 2}};
    const int index = card.at(receive["currency"].get<std::string>());
    const bool direct = receive["pick"].get<int>() == 1;
    if (!direct) game.send("ads next reward");
    game.send("tap //_redeemBtn" + std::to_string(direct ? std::array{0, 1, 4}[index] : std::array{2, 3, 5}[index]));
    game.send("advance 1.5");
}

bool shown(HeadlessGame& game, const std::string& path) {
    return game.send("find " + path).value("activeInHierarchy", false);
}

// Some levels open on the rating panel, whose close button may show an interstitial: a player closes both.
void closeInterruptions(HeadlessGame& game) {
    for (int closed = 0; closed < 4; ++closed) {
        if (shown(game, "//EvaluationPanel/Box/Close_btn")) game.send("tap //EvaluationPanel/Box/Close_btn");
        else if (shown(game, "//AdInterstitialClose")) game.send("tap //AdInterstitialClose");
        else return;
        game.send("advance 0.5");
    }
}

void playLevel(HeadlessGame& game) {
    for (int moves = 0; moves < 200; ++moves) {
        closeInterruptions(game);
        json board = game.send("board");
        while (board.contains("state") && board["state"] != "Ready") {
            game.send("advance 0.1");
            board = game.send("board");
        }
        ASSERT_TRUE(board.contains("grid")) << board.dump();
        const auto tap = hintTap(board["grid"]);
        if (!tap) break;
        game.send("tile " + std::to_string(tap->row) + " " + std::to_string(tap->col));
        game.send("advance 1.5");
        collect(game);
    }
    game.send("advance 3");
    collect(game);
    // The greedy player does not win every level: a lost one is left through the loss panel's video button, as a
    // player keeping on would.
    for (int wait = 0; wait < 40; ++wait) {
        closeInterruptions(game);
        if (shown(game, "//Loss_Panel")) {
            game.send("ads next reward");
            ASSERT_EQ(game.send("tap //Loss_Panel/Pause/NextSceneButton")["ok"], true);
            break;
        }
        if (shown(game, "//VictoryPanel/Pause/NextSceneButton")) {
            ASSERT_EQ(game.send("tap //VictoryPanel/Pause/NextSceneButton")["ok"], true);
            break;
        }
        collect(game);
        game.send("advance 0.5");
        ASSERT_LT(wait, 39) << "the level ends with a panel to leave it: " << game.send("board").dump();
    }
    game.send("advance 1.5");
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Receive flows the game asked for, by event: offers shown and offers the rules refused.
std::map<std::string, int> askedFor(const std::string& log) {
    std::map<std::string, int> counts;
    static const std::regex asked(R"(\] (?:offer|no offer for) (\w+)/(\w+)[ :])");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), asked); it != std::sregex_iterator(); ++it)
        ++counts[(*it)[2].str()];
    return counts;
}

// What the simulator's playthroughs of the same levels ask for on average (chips are not receive flows).
std::map<std::string, double> modelled(const LevelPlays& plays) {
    std::map<std::string, double> expected;
    constexpr int kDraws = 400;
    engine::Random random(11);
    for (int level = kFirstLevel; level < kFirstLevel + kLevels; ++level)
        for (int d = 0; d < kDraws; ++d) {
            const Playthrough& moves = plays.draw(level, random);
            for (std::size_t m = 0; m < moves.size(); ++m)
                for (const LevelReward& reward : MoveRewards(level, static_cast<int>(m), moves[m]))
                    if (reward.chips == 0) expected[std::string(reward.call.eventName)] += 1.0 / kDraws;
            if (VictoryShown(level, moves))
                expected[std::string(board::RewardSchedule::victory(level).eventName)] += 1.0 / kDraws;
        }
    return expected;
}

// Starts the game on the reference server and enters the level before the first one with coins.
void enterLevel(HeadlessGame& game) {
    game.send("advance 1.5");
    ASSERT_EQ(game.send("network")["idle"], true);
    ASSERT_EQ(game.send("cashout")["enabled"], true);
    for (const char* setup : {"pref set int Noviclevel 6", "pref set int index 4", "pref set int SwitchScenes 2",
                              "tap //Scene2_btn", "advance 1"})
        game.send(setup);
    ASSERT_TRUE(game.send("board").contains("grid"));
}

std::vector<std::string> gameOptions(const testing_support::RewardServerProcess& server) {
    return {"--seed", "3", "--set", "reward_host=" + server.host(), "--set",
            std::string("reward_key=") + testing_support::RewardServerProcess::key};
}

// The gift chest and the award rain left alone on a level: the moments they show against the model's.
TEST(EconomyCrossCheck, GiftChestAndRainOffersPerMinuteMatchTheRealGame) {
    testing_support::RewardServerProcess server;
    ASSERT_TRUE(server.running());
    const fs::path log = fs::temp_directory_path() / ("brixel_cross_check_chest_" + std::to_string(::getpid()) + ".log");
    constexpr int kSeconds = 300;
    std::vector<std::int64_t> shown;
    std::optional<std::int64_t> rainShown;
    {
        HeadlessGame game(gameOptions(server), log);
        enterLevel(game);
        ASSERT_FALSE(HasFatalFailure());
        bool was = false;
        for (int second = 1; second <= kSeconds; ++second) {
            game.send("advance 1");
            const bool now = game.send("find //CashOutChestBtn").value("activeInHierarchy", false);
            if (now && !was) shown.push_back(second);
            was = now;
            if (!rainShown && game.send("find //CashOutAwardRainBtn").value("activeInHierarchy", false))
                rainShown = second;
        }
        game.send("quit");
    }
    fs::remove(log);
    std::vector<std::int64_t> modelled;
    for (std::int64_t t = FeatureTimes::FirstChest(); t <= kSeconds; t = FeatureTimes::NextChest(t, false))
        modelled.push_back(t);
    ASSERT_EQ(shown.size(), modelled.size());
    // The level scene starts about a second after the tap that loads it.
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(shown[i], modelled[i], 3) << "offer " << i;
    // The award rain's button, left untapped, shows once.
    ASSERT_TRUE(rainShown);
    EXPECT_NEAR(*rainShown, FeatureTimes::FirstRain(), 3);
}

TEST(EconomyCrossCheck, OnBoardRewardsPerLevelMatchTheRealGame) {
    testing_support::RewardServerProcess server;
    ASSERT_TRUE(server.running());
    const fs::path log = fs::temp_directory_path() / ("brixel_cross_check_" + std::to_string(::getpid()) + ".log");
    {
        HeadlessGame game(gameOptions(server), log);
        enterLevel(game);
        ASSERT_FALSE(HasFatalFailure());
        playLevel(game);
        ASSERT_FALSE(HasFatalFailure());
        game.send("flush");
        const auto before = askedFor(readFile(log));
        for (int level = 0; level < kLevels; ++level) {
            playLevel(game);
            ASSERT_FALSE(HasFatalFailure());
        }
        game.send("quit");
        std::map<std::string, int> played = askedFor(readFile(log));
        for (const auto& [event, count] : before) played[event] -= count;

        const LevelPlays plays(readFile(fs::path(BRIXEL_SOURCE_DIR) / "resources/BrixelJson/puzzle.json"), 5);
        for (const auto& [event, expected] : modelled(plays)) {
            SCOPED_TRACE(event);
            const double bound = 3 * std::sqrt(std::max(expected, 1.0)) + 1;
            EXPECT_NEAR(played[event], expected, bound) << "game asked " << played[event] << " times over " << kLevels
                                                        << " levels, the model " << expected;
        }
    }
    fs::remove(log);
}

}  // namespace
}  // namespace economy
