// Milestone rows filled by the levels won in all; a row's reward is marked taken once it is collected.
#include "engagement/dailytask/CashoutTaskView.h"

#include "board/progress/LevelWins.h"
#include "cashout/CashOutCurrency.h"
#include "cashout/CashOutInstance.h"
#include "engagement/common/EngagementKeys.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "reward/sdk/QivApi.h"
#include "services/localization/LanguageMgr.h"

namespace Voltrel::Engagement {

namespace {

// Shows the win milestones and pays each one once. onCreate builds the rows from a template and
// finds their parts by path; onEnable and the callbacks of the receive flow redraw them through
// RefreshRows. Claimable decides both whether a button is enabled and whether a tap is accepted,
// from the stored win total and the row's taken key.
template <class T>
T* Part(engine::SceneObject& row, std::string_view path) {
    engine::SceneObject* found = &row;
    // For "TaskBar/Bar" the first pass takes characters 0 to 6 and the second 8 to 10; start is
    // then 12, past the size of 11, and the loop ends. A missing child ends it early with null.
    for (size_t start = 0; found && start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        found = found->findChild(path.substr(start, end - start));
        start = end + 1;
    }
    return found ? found->component<T>() : nullptr;
}

}  // namespace

void CashoutTaskView::onCreate() {
    if (TaskCount <= 0 || !TaskPre || !Content) return;
    // Counts from 1 because the row names, the stored keys and OnClickRedeem do. The cap keeps a
    // larger TaskCount, say 8, from reading past the five targets.
    for (int i = 1; i <= std::min<int>(TaskCount, static_cast<int>(Target.size())); ++i) {
        engine::SceneObject& row = engine().instantiate(TaskPre, *Content);
        row.setName("Task" + std::to_string(i));
        // Rows hang downwards 1.1 heights apart: with a height of 100 the third lies at −220.
        row.setLocalPosition({0, -row.rectSize().y * 1.1f * static_cast<float>(i - 1), 0});
        TaskInfo info{Part<engine::Image>(row, "TaskBar/Bar"), Part<engine::Button>(row, "RedeemBtn"),
                      Part<engine::Text>(row, "cash"), Part<engine::Text>(row, "TaskText")};
        if (info.RedeemBtn)
            info.RedeemBtn->clicked().add([self = engine::Ref<CashoutTaskView>(this), i] {
                if (self) self->OnClickRedeem(i);
            });
        TaskInfoList.push_back(std::move(info));
    }
}

void CashoutTaskView::onEnable() {
    if (MyCash)
        MyCash->setText("$" + CashOut::CashOutInstance::ShowCashText(
                                  QivNS::QivApi::GetCash(std::string(CashOut::CashOutCurrency::Currency_PayPal)), 2, 1));
    RefreshRows();
}

bool CashoutTaskView::Claimable(size_t row) const {
    const engine::PreferenceStore& prefs = engine().prefs();
    // The bounds test guards Target[row]. The key's presence alone means taken, and it counts from
    // 1, so row 0 looks for TaskPP1. At 12 wins the targets 5 and 10 are met, 20 is not.
    return row < Target.size() && prefs.getInt(board::LevelWins::PlumbrookLevel) >= Target[row] &&
           !prefs.hasKey(EngagementKeys::TaskPP(static_cast<int>(row) + 1));
}

void CashoutTaskView::RefreshRows() {
    const int won = engine().prefs().getInt(board::LevelWins::PlumbrookLevel);
    for (size_t i = 0; i < TaskInfoList.size(); ++i) {
        const TaskInfo& info = TaskInfoList[i];
        if (info.TaskText) info.TaskText->setText(ToolUtil::LanguageMgr::GetValueToKey("Win * Rounds", std::to_string(Target[i])));
        if (info.cash) info.cash->setText("$" + std::to_string(cashArr[i]));
        // 12 wins against a target of 20 give 0.6; without the casts, integer division would give
        // 0.
        if (info.BarImg) info.BarImg->setFillAmount(static_cast<float>(won) / static_cast<float>(Target[i]));
        if (info.RedeemBtn) info.RedeemBtn->setInteractable(Claimable(i));
    }
}

void CashoutTaskView::OnClickRedeem(int index) {
    if (index < 1 || !Claimable(static_cast<size_t>(index - 1))) return;
    const engine::Ref<CashoutTaskView> self(this);
    // Marked taken only once collected, so a refused or abandoned flow leaves the row claimable.
    CashOut::CashOutInstance::Instance().OpenRecvieView(
        std::string(CashOut::CashOutCurrency::Currency_PayPal), EngagementKeys::TaskPP(index),
        [self, index] {
            if (!self) return;
            // Stored before the redraw, since Claimable looks for this key to switch the button
            // off.
            self->engine().prefs().setInt(EngagementKeys::TaskPP(index), 1);
            self->RefreshRows();
        },
        [self] {
            if (self) self->RefreshRows();
        });
}

}  // namespace Voltrel::Engagement
