// The treasure-chest game: four chests show their amounts, turn face down, gather, are shuffled and wait for
// a pick; each pick costs a rewarded video.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace Voltrel::Engagement {

class ReasureChest;

class ReasureChestMrg : public engine::Component {
public:
    std::array<engine::Ref<ReasureChest>, 4> _reasureChests;
    std::vector<engine::Vec3> _pos;  // the chests' slots, taken from the layout the first time
    engine::Ref<engine::Button> _closeBtn;
    engine::Vec3 _startpos{};        // where the chests fly out from

    void ReasureChestsAnim(engine::Vec3 pos);
    void ShowClose();
    // Shows the close button once every chest of this showing is hidden or picked.
    void ChestSettled();

protected:
    void onCreate() override;
    void onEnable() override;

private:
    void Close();
};

}  // namespace Voltrel::Engagement
