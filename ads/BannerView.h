// On the game view: asks for the bottom banner while the view is shown.
#pragma once

#include "engine/scene/Component.h"

namespace Voltrel::Ad {

class BannerView : public engine::Component {
public:
    static constexpr const char* kScene = "Game";
    static constexpr const char* kPosition = "Bottom";

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace Voltrel::Ad
