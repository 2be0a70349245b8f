// Log line for the temporary daily-task call.
#include "board/pending/PendingServices.h"

#include "engine/core/Log.h"

namespace board {

void PendingServices::PlayDailyTaskAnim() {
    static const engine::Logger log{"PendingServices"};
    log.line("daily task reached its goal");
}

}  // namespace board
