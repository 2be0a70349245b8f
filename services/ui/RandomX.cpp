// Freshly seeded uniform numbers.
#include "services/ui/RandomX.h"

#include <random>

namespace ToolUtil {

// Seeds a local generator with four words from the system's random device, so calls share no
// state.
double RandomX::NextDouble() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    std::mt19937_64 generator(seed);
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

}  // namespace ToolUtil
