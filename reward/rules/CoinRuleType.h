// How an offer's amount was chosen: random amounts also count toward the random part of a balance.
#pragma once

namespace QivNS {

enum class CoinRuleType { Rand = 0, Fixed = 1, Unknow = 2 };

}  // namespace QivNS
