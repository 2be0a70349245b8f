// Attached to every cash-out form: tells the manager when its form is shown and hidden.
#pragma once

#include "engine/scene/Component.h"

namespace Voltrel::CashOut {

class CashOutFormCount : public engine::Component {
protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace Voltrel::CashOut
