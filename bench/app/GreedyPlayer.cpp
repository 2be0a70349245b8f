// The same greedy player as the QA autoplay script, in process.
#include "bench/app/GreedyPlayer.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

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

}  // namespace

nlohmann::json GreedyPlayer::send(const std::string& line) {
    nlohmann::json answer = _session.driver().execute(line);
    if (answer.is_object() && answer.contains("error"))
        throw std::runtime_error(line + ": " + answer["error"].get<std::string>());
    return answer;
}

void GreedyPlayer::enterGame() {
    send("tap //Scene2_btn");
    send("advance 1");
}

GreedyPlayer::Step GreedyPlayer::step() {
    const nlohmann::json board = send("board");
    if (board.value("state", std::string()) != "Ready") {
        send("advance 0.1");
        return Step::Waited;
    }
    const std::vector<Group> options = groups(board["grid"]);
    if (options.empty()) return Step::NoGroupLeft;
    // A guided step ignores other taps: when a tap changed nothing, try the next group.
    _unchanged = board["grid"] == _lastGrid ? _unchanged + 1 : 0;
    _lastGrid = board["grid"];
    const Group& group = options[static_cast<std::size_t>(_unchanged) % options.size()];
    send("tile " + std::to_string(group.row) + " " + std::to_string(group.col));
    send("advance 1.5");
    return Step::Tapped;
}

void GreedyPlayer::playLevel() {
    int steps = 0;
    for (Step s = step(); s != Step::NoGroupLeft; s = step())
        if (++steps > 2000) throw std::runtime_error("a level did not end");
    send("advance 3");
    const bool won = _session.driver().execute("find //VictoryPanel").value("activeInHierarchy", false);
    send(won ? "tap //VictoryPanel/Pause/NextSceneButton" : "tap //Loss_Panel/Pause/ResetSceneButton");
    send("advance 1.5");
}

}  // namespace benchsupport
