// Log lines for the temporary service calls.
#include "board/pending/PendingServices.h"

#include "engine/core/Log.h"

namespace board {

namespace {
const engine::Logger kLog{"PendingServices"};
}

void PendingServices::PlayEffectMusic(std::string_view) {}

void PendingServices::OpenTipsView(std::string_view text) { kLog.line("tip: ", text); }

void PendingServices::PlayDailyTaskAnim() { kLog.line("daily task reached its goal"); }

}  // namespace board
