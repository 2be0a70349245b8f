// The reward configuration document and its parser.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reward/config/CurrencyConfig.h"

namespace QivNS {

struct QivConfig {
    bool isSuccess = false;
    std::string returnType;
    std::vector<CurrencyConfig> currencyMap;  // keyed by currency, in document order

    // nullopt for text that is not a complete, well-typed configuration document.
    static std::optional<QivConfig> Parse(std::string_view jsonStr);

    std::vector<std::string> GetAllCurrency() const;
    const CurrencyConfig* Find(std::string_view currency) const;
    // nullptr for a currency that is not configured.
    const std::vector<QivItem>* GetAllItems(std::string_view currency) const;
};

}  // namespace QivNS
