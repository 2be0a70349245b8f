// The link is made on every scene load: the panel of an earlier scene is gone with that scene.
#include "cashout/EvaluationPanelLink.h"

#include "cashout/CashOutManager.h"

namespace Voltrel::CashOut {

void EvaluationPanelLink::link() {
    if (CashOutManager* manager = CashOutManager::instance()) manager->Evaluation_Panel = Panel;
}

}  // namespace Voltrel::CashOut
