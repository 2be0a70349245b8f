// Made-up, masked user names for the withdrawal notices ("k***a27"): nobody's real account.
#pragma once

#include <string>

namespace engine {
class Random;
}

namespace Voltrel::CashOut {

struct TempEmail {
    static std::string MaskedUserName(engine::Random& random);
};

}  // namespace Voltrel::CashOut
