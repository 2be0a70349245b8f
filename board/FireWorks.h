// Fireworks of the victory panel: a random burst every second while the panel is shown.
#pragma once

#include <array>

#include "engine/scene/Template.h"
#include "engine/scene/Component.h"

class FireWorks : public engine::Component {
public:
    std::array<engine::Template, 5> FireWork;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void launch();
    engine::TimerId _timer = 0;
};
