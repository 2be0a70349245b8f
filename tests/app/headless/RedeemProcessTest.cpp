// The real executable redeems against the real reference server, is killed or loses its save, and starts again on
// the same device: the balance, the tier's stored state and the server's requests must still agree.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RewardServerProcess.h"
#include "ReviewStore.h"
#include "SqliteDatabase.h"

namespace {

using nlohmann::json;
using testing_support::RewardServerProcess;

// One headless game on a device folder: commands in, one JSON line each out; standard error is dropped.
class HeadlessGame {
public:
    // Starts the game on the device's prefs.db with a fixed seed, its input and output on pipes. A
    // second game given the same folder carries on with the same save. If a pipe cannot be made,
    // the streams stay null and send returns an empty value.
    HeadlessGame(const std::filesystem::path& device, const std::string& host) {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            const std::string prefs = (device / "prefs.db").string();
            const std::string hostSetting = "reward_host=" + host;
            const std::string keySetting = std::string("reward_key=") + RewardServerProcess::key;
            execl(BRIXEL_EXECUTABLE, BRIXEL_EXECUTABLE, "--headless", "--prefs", prefs.c_str(), "--seed", "3", "--set",
                  hostSetting.c_str(), "--set", keySetting.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        _in = fdopen(in[1], "w");
        _out = fdopen(out[0], "r");
    }
    // Kills the game rather than waiting for it to finish by itself. A test that needs an orderly
    // end must send quit and read its answer first.
    ~HeadlessGame() {
        if (_in) fclose(_in);
        if (_out) fclose(_out);
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
    }

    // Blocks until one whole line has come, joining pieces when an answer is longer than the
    // buffer. If the game has ended, the text is empty and the result is a discarded JSON value
    // rather than an exception.
    json send(const std::string& line) {
        if (!_in || !_out) return json();
        std::fprintf(_in, "%s\n", line.c_str());
        std::fflush(_in);
        std::string answer;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, _out)) {
            answer += buffer;
            if (!answer.empty() && answer.back() == '\n') break;
        }
        return json::parse(answer, nullptr, false);
    }
    // Returns the value as JSON text: the number 1 gives 1, but a string keeps its quotes and has
    // to be parsed once more. An absent key gives <absent>, which cannot be mistaken for JSON
    // text.
    std::string pref(const std::string& key) {
        const json answer = send("pref get " + key);
        return answer.value("type", "") == "none" ? "<absent>" : answer["value"].dump();
    }
    double cash(const std::string& currency) { return send("cash " + currency)["balance"].get<double>(); }
    // Opens cash-out against the server: the attribution comes a second in, then the module starts.
    void start() {
        send("advance 1.5");
        EXPECT_EQ(send("network 20")["idle"], true);
        EXPECT_EQ(send("cashout")["enabled"], true);
    }
    // Killed as the system would: nothing more is written.
    void kill9() {
        if (_pid <= 0) return;
        kill(_pid, SIGKILL);
        // Waiting here makes sure that the process is gone before the next game opens the same
        // files. Clearing the id keeps the destructor from signalling a process that no longer
        // exists.
        waitpid(_pid, nullptr, 0);
        _pid = -1;
    }

private:
    pid_t _pid = -1;
    FILE* _in = nullptr;
    FILE* _out = nullptr;
};

// A fresh folder for each instance, holding both the game's files and the server's database. The
// tests declare it before the server and the games, so it is destroyed last and the folder goes
// after them.
struct Device {
    std::filesystem::path folder;
    Device() {
        static std::atomic<int> counter{0};
        folder = std::filesystem::temp_directory_path() /
                 ("redeem_device_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~Device() { std::filesystem::remove_all(folder); }
    std::string db() const { return (folder / "server.db").string(); }
};

// Reads the first line of the file that the game leaves beside its preferences; empty if there is
// no such file.
std::string deviceIdOf(const Device& device) {
    std::ifstream in(device.folder / "device_id");
    std::string id;
    std::getline(in, id);
    return id;
}

// Amazon tier 0 of the shipped configuration is worth 10.
void redeemAmazonTen(HeadlessGame& game) {
    // The balance and the account fields are written straight into the preferences, so the test
    // need not earn the money or fill in a form.
    game.send("pref set string QIV_cash_amount_Amazon 10");
    game.send("pref set string AmazonCashOutEMail1 player@example.com");
    game.send("pref set string AmazonCashOutEMail2 player-account");
    game.send("tap //Icons1");
    game.send("advance 1");
    EXPECT_EQ(game.send("tap //CurrencyView_Amazon/Box/NewCurrencyTypeView/Content/0")["ok"], true);
}

// Reads the server's database directly instead of asking the game, so it shows what the server
// really holds. Requests are looked up by device id, which takes in those of every save on this
// device.
std::vector<std::string> serverStates(const Device& device) {
    rewardserver::SqliteDatabase database(device.db());
    rewardserver::ReviewStore store(database, 0, [] { return 0LL; });
    std::vector<std::string> states;
    for (const auto& listed : store.RequestsOf(deviceIdOf(device))) states.push_back(listed.state);
    return states;
}

std::string reviewIdOf(HeadlessGame& game) {
    // The preference is a string, so its JSON text is parsed to drop the quotes. From r-1,r-2 the
    // part after the last comma is r-2; with a single id rfind finds nothing, and adding 1 to npos
    // wraps to 0, which keeps the whole text.
    const std::string ids = json::parse(game.pref("QIV_review_ids")).get<std::string>();
    return ids.substr(ids.rfind(',') + 1);
}

TEST(RedeemProcess, AnApprovedRedeemOfAnEarlierSaveIsNotTakenFromANewSaveOfTheSameDevice) {
    Device device;
    RewardServerProcess server{{"--db", device.db()}};
    ASSERT_TRUE(server.running());
    std::string reviewId;
    {
        HeadlessGame game(device.folder, server.host());
        game.start();
        redeemAmazonTen(game);
        ASSERT_EQ(game.send("network 20")["idle"], true);
        EXPECT_EQ(game.pref("CashOutAmazon0"), "1") << "a tier without a video condition is redeemed once accepted";
        EXPECT_DOUBLE_EQ(game.cash("Amazon"), 0);
        EXPECT_EQ(serverStates(device), std::vector<std::string>{"pending"});
        // Taken while the save still exists, because the file with the id is deleted further down.
        reviewId = reviewIdOf(game);
        EXPECT_EQ(game.send("quit")["ok"], true);
    }
    std::string errors;
    ASSERT_EQ(RewardServerProcess::SetState(device.db(), reviewId, "approved", errors, "TX-repair"), 0) << errors;
    ASSERT_TRUE(std::filesystem::exists(device.folder / "device_id"));
    // Deleting only the preferences while device_id stays makes a new save on a device the server
    // already knows.
    std::filesystem::remove(device.folder / "prefs.db");

    HeadlessGame fresh(device.folder, server.host());
    fresh.start();
    EXPECT_DOUBLE_EQ(fresh.cash("Amazon"), 0) << "the request belongs to the save that sent it";
    EXPECT_EQ(fresh.send("cash Amazon")["text"], "$0");
    EXPECT_EQ(fresh.pref("CashOutAmazon0"), "<absent>");
    // The server still lists the approved request for this device, so the zero balance above is
    // not due to a missing request.
    EXPECT_EQ(serverStates(device), std::vector<std::string>{"approved"});
}

// The server holds back its answer to a submitted request, which opens a gap between sending and
// hearing back. The game is killed in that gap, and the next start has to find out by itself what
// became of the request.
TEST(RedeemProcess, AKillWhileTheAnswerIsHeldLeavesTheRequestOnDiskAndTheNextStartFollowsIt) {
    Device device;
    RewardServerProcess server{{"--db", device.db(), "--hold-submit", "4000"}};
    ASSERT_TRUE(server.running());
    std::string stamp;
    {
        HeadlessGame game(device.folder, server.host());
        game.start();
        redeemAmazonTen(game);
        // The request is out (its record is on disk before it leaves) and the answer is held: killed now.
        EXPECT_EQ(game.send("network 1")["idle"], false);
        // Kept to compare after the restart: a countdown begun again at settling would carry a
        // different stamp.
        stamp = game.pref("CurrencyCountDownTimeleftAmazon0");
        ASSERT_NE(game.pref("CashOutRequestIdAmazon0"), "<absent>");
        game.kill9();
    }
    HeadlessGame again(device.folder, server.host());
    // Waits until the network is idle, so the checks below see the outcome of the settling.
    again.start();
    EXPECT_EQ(again.pref("CashOutAmazon0"), "2") << "the start's settle found it accepted";
    EXPECT_EQ(again.pref("CurrencyCountDownTimeleftAmazon0"), stamp) << "phase one from the tap";
    EXPECT_DOUBLE_EQ(again.cash("Amazon"), 0);
    // Another tap sends nothing: the server holds exactly one request.
    again.send("tap //Icons1");
    again.send("advance 1");
    again.send("tap //CurrencyView_Amazon/Box/NewCurrencyTypeView/Content/0");
    EXPECT_EQ(again.send("network 20")["idle"], true);
    EXPECT_DOUBLE_EQ(again.cash("Amazon"), 0);
    EXPECT_EQ(again.send("quit")["ok"], true);
    // One entry in the list proves that neither the restart nor the second tap sent another
    // request.
    EXPECT_EQ(serverStates(device), std::vector<std::string>{"pending"});
}

// The same gap as in the test before, for an exchange, where a credit is due as well: too early,
// lost or given twice would all be wrong.
TEST(RedeemProcess, AnExchangeKilledWhileItsAnswerIsHeldCreditsItsBitcoinOnceFromTheNextStart) {
    Device device;
    RewardServerProcess server{{"--db", device.db(), "--hold-submit", "4000"}};
    ASSERT_TRUE(server.running());
    {
        HeadlessGame game(device.folder, server.host());
        game.start();
        // The exchange trades PayPal tier 3 of the shipped configuration, worth 500.
        game.send("pref set string QIV_cash_amount_PayPal 500");
        game.send("pref set string PayPalCashOutEMail1 player@example.com");
        game.send("pref set string PayPalCashOutEMail2 player-account");
        game.send("tap //Icons2");
        game.send("advance 1");
        EXPECT_EQ(game.send("tap //CurrencyView_BTC/Box/NewCurrencyTypeView/Content/RedeemBTCBtn/_redeemBtn")["ok"], true);
        EXPECT_EQ(game.send("network 1")["idle"], false);
        EXPECT_DOUBLE_EQ(game.cash("BTC"), 0) << "nothing before the server accepts";
        game.kill9();
    }
    // The first start settles the exchange and credits it. The second finds it already accepted
    // and must leave the balance alone; a repeated credit would show as twice the value.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        HeadlessGame again(device.folder, server.host());
        again.start();
        // Parsed twice: the outer parse yields the stored string, and that string is itself a JSON
        // array of requests.
        const json requests = json::parse(json::parse(again.pref("QivRedeemRequests")).get<std::string>());
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0]["state"], "accepted");
        const double credit = requests[0]["credit"]["value"].get<double>();
        EXPECT_GT(credit, 0);
        // The expected amount comes from the stored request, so the test does not fix an exchange
        // rate.
        EXPECT_DOUBLE_EQ(again.cash("BTC"), credit);
        EXPECT_DOUBLE_EQ(again.cash("PayPal"), 0);
        EXPECT_EQ(again.send("quit")["ok"], true);
    }
    EXPECT_EQ(serverStates(device), std::vector<std::string>{"pending"});
}

}  // namespace
