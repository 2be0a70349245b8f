// Refusal texts, made when read.
#include "reward/rules/RefusalReason.h"

namespace QivNS {

std::string RefusalReason::text() const {
    if (!_lead) return _text ? *_text : std::string();
    std::string text(_lead);
    for (std::size_t i = 0; i < _figureCount; ++i) text.append(" ").append(std::to_string(_figures[i]));
    return text;
}

}  // namespace QivNS
