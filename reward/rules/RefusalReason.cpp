// Refusal texts, made when read.
#include "reward/rules/RefusalReason.h"

#include <algorithm>

namespace QivNS {

RefusalReason::RefusalReason(const char* lead, std::initializer_list<std::int64_t> figures)
    : _lead(lead), _figureCount(std::min(figures.size(), _figures.size())) {
    std::copy_n(figures.begin(), _figureCount, _figures.begin());
}

std::string RefusalReason::text() const {
    if (!_lead) return _text;
    std::string text(_lead);
    for (std::size_t i = 0; i < _figureCount; ++i) text.append(" ").append(std::to_string(_figures[i]));
    return text;
}

}  // namespace QivNS
