// How one reward event pays and is paced, as the configuration states it.
#pragma once

#include <string>

#include "reward/config/PickCondition.h"

namespace QivNS {

struct PopRule {
    std::string name;  // kind of pacing
    PickCondition pickCondition = PickCondition::ad;
    std::string param;  // pacing parameter, an integer in text
    std::string eventName;
    std::string coinRuleName;
    std::string coinNum;  // decimal in text, used by the fixed coin rule
};

}  // namespace QivNS
