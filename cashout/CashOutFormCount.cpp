// "CashOutFormCount" [true] when the form shows, [false] when it hides.
#include "cashout/CashOutFormCount.h"

#include "cashout/MessageArgs.h"
#include "services/messaging/CashOutInfo.h"

namespace Voltrel::CashOut {

void CashOutFormCount::onEnable() { sendMessage(CashOutInfo::CashOutFormCount, true); }

void CashOutFormCount::onDisable() { sendMessage(CashOutInfo::CashOutFormCount, false); }

}  // namespace Voltrel::CashOut
