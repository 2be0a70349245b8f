// Notices are raised in the toast layer rather than in a panel, so the panel's own animations never cut them short.
#include "board/Notice.h"

#include <string>

#include "services/localization/LanguageMgr.h"
#include "services/ui/TipsView.h"

namespace board {

void showNotice(std::string_view text, const engine::Template& look) {
    const std::string shown = ToolUtil::LanguageMgr::GetValueToKey(text);
    if (look) ToolUtil::TipsView::Instance().CreateTipsUI(shown, look);
    else ToolUtil::TipsView::Instance().CreateTipsUI(shown);
}

}  // namespace board
