// The gathering shuffle's order: which tiles take the first places and that every tile keeps one place.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "board/model/ShuffleOrder.h"
#include "board/model/StarColor.h"

namespace {

using board::ShuffleOrder;

std::vector<int> colorsOf(std::initializer_list<std::pair<StarColor, int>> runs) {
    std::vector<int> colors;
    for (const auto& [color, count] : runs) colors.insert(colors.end(), static_cast<size_t>(count), static_cast<int>(color));
    return colors;
}

TEST(ShuffleOrder, TheCommonestColourGivesEveryOtherTileUpToElevenToTheFirstPlaces) {
    const struct {
        std::vector<int> colors;
        int cluster;
        StarColor color;
    } cases[] = {
        // Blue and red tie at 7: blue comes first in the list order, so its 1st, 3rd, 5th and 7th tiles lead.
        {colorsOf({{StarColor::Red, 7}, {StarColor::Blue, 7}, {StarColor::Yellow, 3}}), 4, StarColor::Blue},
        {colorsOf({{StarColor::Purple, 30}, {StarColor::Orange, 20}, {StarColor::Red, 50}}), 11, StarColor::Red},
        {colorsOf({{StarColor::Orange, 30}, {StarColor::Yellow, 29}}), 11, StarColor::Orange},
        {colorsOf({{StarColor::Yellow, 1}}), 1, StarColor::Yellow},
    };
    engine::Random random(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colors.size());
        const std::vector<size_t> order = ShuffleOrder::gather(c.colors, random);
        std::vector<size_t> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        std::vector<size_t> every(c.colors.size());
        std::iota(every.begin(), every.end(), 0);
        EXPECT_EQ(sorted, every);  // a permutation: each tile takes exactly one place

        std::vector<size_t> ofColor;
        for (size_t i = 0; i < c.colors.size(); ++i)
            if (c.colors[i] == static_cast<int>(c.color)) ofColor.push_back(i);
        for (int k = 0; k < c.cluster; ++k) EXPECT_EQ(order[static_cast<size_t>(k)], ofColor[static_cast<size_t>(2 * k)]) << k;
    }
}

TEST(ShuffleOrder, AnEmptyBoardHasNothingToOrder) {
    engine::Random random(1);
    EXPECT_TRUE(ShuffleOrder::gather({}, random).empty());
}

}  // namespace
