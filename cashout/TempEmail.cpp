// Random characters drawn from the engine's seeded source, so a seed gives the same ticker.
#include "cashout/TempEmail.h"

#include <cctype>

#include "engine/core/Random.h"

namespace Voltrel::CashOut {

// Only UserID is built here; Amount, Date and Share stay empty. The random source is held by
// reference and must outlive this object.
TempEmail::TempEmail(engine::Random& random) : _random(random) {
    UserID = GetMix(7) + GetMix(7) + "****" + GetMix(7) + emailEnd[static_cast<size_t>(_random.range(0, 7))] + " ";
}

// The offsets depend on the layout of str: 0-9 digits, 10-35 lower case, 36-61 upper case.
// Reordering that table changes what each kind yields.
std::string TempEmail::GetMix(int type) {
    const auto at = [](int i) { return str[i]; };
    const auto r = [this](int n) { return _random.range(0, n); };
    switch (type) {
        case 1: return std::to_string(r(10));
        case 2: return std::string(1, at(10 + r(26)));
        case 3: return std::string(1, at(36 + r(26)));
        case 4: return std::string(1, at(10 + r(52)));
        case 5: return std::string(1, at(r(36)));
        // toupper is undefined for negative values, hence the cast to unsigned char; digits pass
        // through unchanged.
        case 6: return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(at(r(36))))));
        case 7: return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(at(r(61))))));
        default: return std::string(1, at(r(61)));
    }
}

}  // namespace Voltrel::CashOut
