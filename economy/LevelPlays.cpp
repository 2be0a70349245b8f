// Board playthroughs on the board model's group search and gravity, with the reward coins of the board controller:
// three at the start on free tiles, two more whenever at most one is left, and markers on groups of five to ten
// tiles replacing coins after every move.
#include "economy/LevelPlays.h"

#include <algorithm>

#include "board/model/BoardPlan.h"
#include "board/model/GroupSearch.h"
#include "board/model/Gravity.h"
#include "board/model/LevelFile.h"
#include "board/model/RandomBoard.h"
#include "board/model/RewardSchedule.h"

namespace economy {
namespace {

using S = board::RewardSchedule;

// A tile carries one of these at a time, so a marked tile is not free for a coin, and marking a
// tile removes the coin on it.
enum Carried : std::uint8_t { None = 0, PayPalCoin, OtherCoin, Marker };

constexpr int kMostMarkedGroup = 10;
constexpr int kFewestMarkedGroup = 5;
constexpr int kCoinsAdded = 2;

// `tiles` and `carried` run in parallel: entry i of one belongs to entry i of the other. Any step
// that removes or reorders tiles must do the same to both.
struct Board {
    board::TileSpots tiles;
    std::vector<std::uint8_t> carried;

    explicit Board(const board::BoardGrid& grid) {
        // Row 0 is the bottom, as falling lowers the row number, so this scan lists tiles
        // bottom-left first, the order pop() restores after each move. A negative colour is an
        // empty square.
        for (int row = 0; row < board::kRows; ++row)
            for (int col = 0; col < board::kCols; ++col)
                if (grid.at(row, col) >= 0) {
                    tiles.push_back({row, col, grid.at(row, col)});
                    carried.push_back(None);
                }
    }

    // Groups hold indices into `tiles`, so they are valid only until the next pop() rebuilds the
    // list. Tiles of a found group are skipped afterwards, which reports each group once; a tile
    // with an empty search result belongs to no group.
    std::vector<std::vector<std::size_t>> groups() const {
        std::vector<std::vector<std::size_t>> all;
        std::vector<bool> seen(tiles.size(), false);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            if (seen[i]) continue;
            std::vector<std::size_t> found;
            board::findSameStar(tiles, i, found);
            if (found.empty()) continue;
            for (std::size_t t : found) seen[t] = true;
            all.push_back(std::move(found));
        }
        return all;
    }

    // Markers move to the current groups (of the tiles as they lie now) of five to ten; a marker replaces a coin
    // on its tile.
    void refreshMarkers(bool withCoins, const std::vector<std::vector<std::size_t>>& current) {
        if (!withCoins) return;
        // Old markers travelled with their tiles and may no longer lie in a fitting group, so they
        // are all cleared before the new ones are set. Coins stay. A group of 6 then gets six
        // markers, a group of 11 none.
        for (auto& c : carried)
            if (c == Marker) c = None;
        for (const auto& group : current)
            if (static_cast<int>(group.size()) >= kFewestMarkedGroup && static_cast<int>(group.size()) <= kMostMarkedGroup)
                for (std::size_t t : group) carried[t] = Marker;
    }

    int coins() const {
        return static_cast<int>(std::count_if(carried.begin(), carried.end(),
                                              [](std::uint8_t c) { return c == PayPalCoin || c == OtherCoin; }));
    }

    // Runs after the first refreshMarkers(), so marked tiles are not among the free ones. With
    // fewer free tiles than coins, it stops when they run out.
    void placeStartCoins(engine::Random& random) {
        std::vector<std::size_t> free;
        for (std::size_t i = 0; i < tiles.size(); ++i)
            if (carried[i] == None) free.push_back(i);
        for (int n = 0; n < S::kStartCoins && !free.empty(); ++n) {
            const auto pick = static_cast<std::size_t>(random.range(0, static_cast<int>(free.size())));
            // Only the second coin has the other tag: three coins come out as PayPal, other,
            // PayPal.
            carried[free[pick]] = n == 1 ? OtherCoin : PayPalCoin;
            // A used tile leaves the list, so no tile is picked twice.
            free.erase(free.begin() + static_cast<std::ptrdiff_t>(pick));
        }
    }

    // Tops up by two once at most one coin is left, so 0 becomes 2 and 1 becomes 3 if tiles are
    // free. Only the tag is random; the place is the first free tile in list order.
    void addCoins(engine::Random& random) {
        if (coins() > 1) return;
        for (int n = 0; n < kCoinsAdded; ++n) {
            const auto freeTile = std::find(carried.begin(), carried.end(), None);
            if (freeTile == carried.end()) return;
            *freeTile = random.range(0, 2) == 0 ? PayPalCoin : OtherCoin;
        }
    }

    MoveRecord pop(const std::vector<std::size_t>& group) {
        MoveRecord move;
        // The record has eight bits: without the limit a group of 300 would be stored as 44.
        move.groupSize = static_cast<std::uint8_t>(std::min<std::size_t>(group.size(), 255));
        board::TileSpots popped;
        std::vector<bool> gone(tiles.size(), false);
        for (std::size_t t : group) {
            gone[t] = true;
            popped.push_back(tiles[t]);
            // A group above this size still removes its tiles, but the coins on them are not
            // counted as collected.
            if (group.size() <= static_cast<std::size_t>(S::kMostTilesToCollectACoin)) {
                if (carried[t] == PayPalCoin) ++move.paypalCoins;
                if (carried[t] == OtherCoin) ++move.otherCoins;
            }
        }
        // The counts are indexed by the old list, so they are taken before any tile is dropped
        // from it.
        const std::vector<int> falls = board::fallCounts(tiles, popped);
        board::TileSpots kept;
        std::vector<std::uint8_t> keptCarried;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            if (gone[i]) continue;
            kept.push_back({tiles[i].row - falls[i], tiles[i].col, tiles[i].color});
            keptCarried.push_back(carried[i]);
        }
        // Columns slide only after the fall, so the counts come from the lowered tiles and are
        // indexed by `kept`.
        const std::vector<int> slides = board::slideCounts(kept);
        for (std::size_t i = 0; i < kept.size(); ++i) kept[i].col -= slides[i];
        // Keep the list bottom-left first, the order new coins are handed out in.
        std::vector<std::size_t> order(kept.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        // Indices are sorted instead of tiles, so one order can be applied to both lists. Rows
        // decide first: row 0, column 3 comes before row 1, column 0.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return kept[a].row != kept[b].row ? kept[a].row < kept[b].row : kept[a].col < kept[b].col;
        });
        tiles.clear();
        carried.clear();
        for (std::size_t i : order) {
            tiles.push_back(kept[i]);
            carried.push_back(keptCarried[i]);
        }
        return move;
    }
};

// Plays until no group is left and returns one record per move. Each pop takes tiles away, so the
// loop ends; a board without groups gives an empty playthrough.
Playthrough play(const board::BoardGrid& grid, bool withCoins, engine::Random& random) {
    Board b(grid);
    // The groups depend on the tiles only: found once after each move, for the markers and the next tap.
    auto groups = b.groups();
    b.refreshMarkers(withCoins, groups);
    if (withCoins) b.placeStartCoins(random);
    Playthrough moves;
    while (!groups.empty()) {
        // The first largest group in list order, as the hint picks it.
        const auto largest = std::max_element(groups.begin(), groups.end(),
                                              [](const auto& a, const auto& c) { return a.size() < c.size(); });
        moves.push_back(b.pop(*largest));
        groups = b.groups();
        if (withCoins) {
            // Coins come before the new markers: they go to tiles free under the old markers, and
            // the refresh may then cover a coin just placed.
            b.addCoins(random);
            b.refreshMarkers(true, groups);
        }
    }
    return moves;
}

}  // namespace

// All boards draw from one random stream in a fixed order, so the same text, seed and counts give
// the same recordings, while another number of coin draws shifts everything recorded after it.
LevelPlays::LevelPlays(const std::string& levelFileText, std::uint64_t seed, int coinDraws, int randomBoards) {
    const board::LevelFile file(levelFileText);
    engine::Random random(seed);
    for (int index = 0; index < board::LevelFile::kBoardsRead; ++index) {
        const board::BoardPlan plan = board::BoardPlan::regular(index);
        std::vector<Playthrough> plays;
        const auto grid = plan.source == board::BoardPlan::Source::File ? file.board(plan.fileIndex) : std::nullopt;
        const bool withCoins = index + 1 >= S::kFirstLevelWithCoins;
        // Without coins a play uses no randomness and would repeat itself, so one recording is
        // enough.
        if (grid)
            for (int d = 0; d < (withCoins ? coinDraws : 1); ++d) plays.push_back(play(*grid, withCoins, random));
        // Pushed even when empty, because the position in `_byIndex` is the level index and draw()
        // reads an empty entry as a call for a random board.
        _byIndex.push_back(std::move(plays));
    }
    for (int n = 0; n < randomBoards; ++n)
        _random.push_back(play(board::randomBoard(random, board::kDefaultDifficulty), true, random));
}

// Level numbers start at 1, so level 1 reads entry 0. Levels past the list or without a file board
// draw from `_random`, which must then hold at least one play. The returned reference lives as
// long as this object.
const Playthrough& LevelPlays::draw(int levelIndex, engine::Random& random) const {
    const int index = levelIndex - 1;
    if (index >= 0 && index < static_cast<int>(_byIndex.size()) && !_byIndex[static_cast<std::size_t>(index)].empty()) {
        const auto& plays = _byIndex[static_cast<std::size_t>(index)];
        return plays[static_cast<std::size_t>(random.range(0, static_cast<int>(plays.size())))];
    }
    return _random[static_cast<std::size_t>(random.range(0, static_cast<int>(_random.size())))];
}

}  // namespace economy
