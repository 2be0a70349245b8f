// Cluster of the commonest colour, then the mixed rest.
#include "board/model/ShuffleOrder.h"

#include <algorithm>
#include <array>

#include "board/model/StarColor.h"

namespace board {

namespace {

// Turns the tiles' colours into the sequence in which a gathering shuffle places them. Indices are
// first sorted into one list per colour, in the order of this table. The longest list then gives
// up every other entry as the cluster, and what it keeps joins the other lists to be mixed. A
// value that matches no entry here is in no list, so its index is missing from the answer.
constexpr std::array<StarColor, kColorCount> kListOrder{StarColor::Blue, StarColor::Orange, StarColor::Purple,
                                                        StarColor::Red, StarColor::Yellow};

}  // namespace

std::vector<std::size_t> ShuffleOrder::gather(const std::vector<int>& colors, engine::Random& random) {
    std::array<std::vector<std::size_t>, kColorCount> lists;
    for (std::size_t i = 0; i < colors.size(); ++i)
        for (std::size_t l = 0; l < lists.size(); ++l)
            if (colors[i] == static_cast<int>(kListOrder[l])) lists[l].push_back(i);

    std::size_t largest = 0;
    // The strict comparison keeps the earlier list on a tie, and with no tiles at all the empty
    // first list wins harmlessly.
    for (std::size_t l = 1; l < lists.size(); ++l)
        if (lists[l].size() > lists[largest].size()) largest = l;

    // Each taken tile leaves the list, so stepping one place at a time takes every other tile.
    std::vector<std::size_t> order;
    std::vector<std::size_t>& cluster = lists[largest];
    // For places 0 to 4 this takes 0, 2 and 4, leaving 1 and 3 for the rest.
    for (std::size_t p = 0; p < cluster.size() && order.size() < kMostInCluster; ++p) {
        order.push_back(cluster[p]);
        cluster.erase(cluster.begin() + static_cast<std::ptrdiff_t>(p));
    }

    std::vector<std::size_t> rest;
    for (const auto& list : lists) rest.insert(rest.end(), list.begin(), list.end());
    Disrupted_array(rest, random);
    order.insert(order.end(), rest.begin(), rest.end());
    return order;
}

void ShuffleOrder::Disrupted_array(std::vector<std::size_t>& list, engine::Random& random) {
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(random.range(0, n))]);
}

}  // namespace board
