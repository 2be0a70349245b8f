// Amount bands of a currency: each rule text is "minAmount,randMin,randMax".
#pragma once

#include <string>
#include <vector>

namespace QivNS {

struct CashRule {
    std::string name;  // kind of band selection
    std::vector<std::string> rules;
};

}  // namespace QivNS
