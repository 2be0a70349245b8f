// The same greedy player as the QA autoplay script, in process, also answering the reward layer's dialogs.
#include "bench/app/GreedyPlayer.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

#include "bench/app/RecordedPlay.h"
#include "bench/app/ServedSession.h"

namespace benchsupport {
namespace {

struct Group {
    int size = 0;
    int row = -1;
    int col = -1;
    auto operator<=>(const Group&) const = default;
};

// Groups of two or more, largest first (ties: higher row, then higher column first, as the script sorts).
std::vector<Group> groups(const nlohmann::json& grid) {
    std::array<std::array<bool, 10>, 10> seen{};
    std::vector<Group> found;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            const int colour = grid[r][c].get<int>();
            if (colour < 0 || seen[r][c]) continue;
            std::vector<std::pair<int, int>> stack{{r, c}};
            seen[r][c] = true;
            int size = 0;
            while (!stack.empty()) {
                const auto [y, x] = stack.back();
                stack.pop_back();
                ++size;
                for (const auto& [dy, dx] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int ny = y + dy, nx = x + dx;
                    if (ny < 0 || ny > 9 || nx < 0 || nx > 9 || seen[ny][nx] || grid[ny][nx].get<int>() != colour)
                        continue;
                    seen[ny][nx] = true;
                    stack.emplace_back(ny, nx);
                }
            }
            if (size >= 2) found.push_back({size, r, c});
        }
    std::sort(found.rbegin(), found.rend());
    return found;
}

// What can stand in front of the board besides a reward dialog, and the button that closes it (none: it plays
// out by itself, as a video or a coin burst, which swallows taps until its coins have landed).
struct PopUp {
    const char* shown;
    const char* close;
};
constexpr PopUp kPopUps[] = {
    {"//AdVideo", nullptr},
    {"//mask", nullptr},
    {"//AdInterstitial", "//AdInterstitialClose"},
    {"//EvaluationPanel", "//EvaluationPanel/Box/Close_btn"},
};

}  // namespace

nlohmann::json GreedyPlayer::send(const std::string& line) {
    nlohmann::json answer = _session.driver().execute(line);
    if (answer.is_object() && answer.contains("error"))
        throw std::runtime_error(line + ": " + answer["error"].get<std::string>());
    return answer;
}

nlohmann::json GreedyPlayer::act(const std::string& line) {
    nlohmann::json answer = send(line);
    if (_recorder) _recorder(line, answer);
    return answer;
}

bool GreedyPlayer::shown(const std::string& path) {
    const nlohmann::json answer = _session.driver().execute("find " + path);
    return answer.value("activeInHierarchy", false);
}

void GreedyPlayer::letAnswersArrive() {
    if (!_cashOut) return;
    settleNetwork(_session.engine(), _session.driver().frameSeconds());
    if (_recorder) _recorder("network", nlohmann::json::object());
}

bool GreedyPlayer::answerPopUp() {
    if (!_cashOut) return false;
    for (const PopUp& popUp : kPopUps) {
        if (!shown(popUp.shown)) continue;
        if (popUp.close && shown(popUp.close)) {
            act(std::string("tap ") + popUp.close);
            act("advance 0.5");
        } else {
            act("advance 0.5");  // it plays out, or its close button is not there yet
        }
        return true;
    }
    if (!send("cashout")["receive"].value("open", false)) return false;
    // A player collecting a reward takes the video that doubles it when the card offers one.
    for (const int button : {2, 3, 5, 0, 1, 4}) {
        const std::string path = "//_redeemBtn" + std::to_string(button);
        if (!shown(path)) continue;
        act("tap " + path);
        act("advance 1");
        letAnswersArrive();
        return true;
    }
    act("advance 0.5");  // the card is still coming in
    return true;
}

void GreedyPlayer::enterGame() {
    _cashOut = send("cashout").value("enabled", false);
    act("tap //Scene2_btn");
    act("advance 1");
    letAnswersArrive();
}

GreedyPlayer::Step GreedyPlayer::step() {
    if (answerPopUp()) return Step::Waited;
    const nlohmann::json board = send("board");
    // With cash-out on, the player taps only a board that stood still for 0.1 s: what its taps catch then does not
    // hang on how many frames the server's answers took, so a recording of its play replays the same.
    const bool moving = _cashOut && std::exchange(_lastBoard, board) != board;
    if (moving || board.value("state", std::string()) != "Ready") {
        act("advance 0.1");
        return Step::Waited;
    }
    const std::vector<Group> options = groups(board["grid"]);
    if (options.empty()) return Step::NoGroupLeft;
    // A guided step ignores other taps: when a tap changed nothing, try the next group.
    _unchanged = board["grid"] == _lastGrid ? _unchanged + 1 : 0;
    _lastGrid = board["grid"];
    const Group& group = options[static_cast<std::size_t>(_unchanged) % options.size()];
    const nlohmann::json tapped = act("tile " + std::to_string(group.row) + " " + std::to_string(group.col));
    const std::string hit = tapHit(tapped);
    // The banknote drifting over the board may catch the tap: it offers a video, which the next steps answer.
    if (!hit.starts_with("Star_") && hit != "CurrencyFlyCash")
        throw std::runtime_error("a tap on the board hit " + hit + ", which the player cannot answer");
    act("advance 1.5");
    letAnswersArrive();
    return Step::Tapped;
}

void GreedyPlayer::playLevel() {
    int steps = 0;
    for (Step s = step(); s != Step::NoGroupLeft; s = step())
        if (++steps > 2000) throw std::runtime_error("a level did not end");
    act("advance 3");
    for (int tries = 0;; ++tries) {
        if (tries > 50) throw std::runtime_error("the level's end panel did not take the tap");
        if (answerPopUp()) continue;
        const bool won = shown("//VictoryPanel");
        const std::string button = won ? "NextSceneButton" : "ResetSceneButton";
        const nlohmann::json tapped =
            act(won ? "tap //VictoryPanel/Pause/" + button : "tap //Loss_Panel/Pause/" + button);
        if (tapHit(tapped) == button) break;
        act("advance 0.5");  // something in front took the tap
    }
    act("advance 1.5");
    letAnswersArrive();
}

}  // namespace benchsupport
