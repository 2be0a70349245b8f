// Sounds and toasts go to the shared services; the daily-task call is still temporary.
#include "board/pending/PendingServices.h"

#include "engine/core/Log.h"
#include "services/audio/MusicUtil.h"
#include "services/ui/TipsView.h"

namespace board {

namespace {
const engine::Logger kLog{"PendingServices"};
}

void PendingServices::PlayEffectMusic(std::string_view name) { ToolUtil::MusicUtil::Instance().PlayEffectMusic(name, false); }

void PendingServices::OpenTipsView(std::string_view text) {
    kLog.line("tip: ", text);
    ToolUtil::TipsView::OpenTipsView(text);
}

void PendingServices::PlayDailyTaskAnim() { kLog.line("daily task reached its goal"); }

}  // namespace board
