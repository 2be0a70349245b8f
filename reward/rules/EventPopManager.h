// Decides whether one reward event may pop now and what it pays.
#pragma once

#include <string>
#include <string_view>

#include "reward/rules/CanShowResult.h"
#include "reward/rules/ValueLimit.h"

namespace QivNS {

struct QivRuleContext;

class EventPopManager {
public:
    virtual ~EventPopManager() = default;
    virtual const std::string& GetEventName() const = 0;
    // Every query counts toward the pacing, whether or not the offer is collected later.
    virtual CanShowResult CanShowAndCount(std::string_view currency, bool isFloat, const ValueLimit& limit) = 0;
    // Takes the pacing of a fresh start and reads `context` from now on: what parsing its configuration again
    // would build, without the parsing or a new object.
    virtual void StartAfresh(const QivRuleContext& context) = 0;
};

}  // namespace QivNS
