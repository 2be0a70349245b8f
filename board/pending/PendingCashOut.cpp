// Log line for the temporary receive pop-up call.
#include "board/pending/PendingCashOut.h"

#include "engine/core/Log.h"

namespace board {

void PendingCashOut::OpenRecvieView(std::string_view currency, std::string_view eventName) {
    static const engine::Logger log{"PendingCashOut"};
    log.line("receive pop-up ", currency, "/", eventName, ": cash-out is off");
}

}  // namespace board
