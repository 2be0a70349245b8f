// A first and a last letter around stars, then two digits, all drawn from the engine's seeded random source.
#include "engagement/marquee/TempEmail.h"

#include "engine/core/Random.h"

namespace Voltrel::CashOut {

std::string TempEmail::MaskedUserName(engine::Random& random) {
    const auto letter = [&random] { return static_cast<char>('a' + random.range(0, 26)); };
    std::string name(1, letter());
    name += "***";
    name += letter();
    name += std::to_string(random.range(10, 100));
    return name;
}

}  // namespace Voltrel::CashOut
