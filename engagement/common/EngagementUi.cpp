// Rewarded videos and tints shared by the engagement panels.
#include "engagement/common/EngagementUi.h"

#include "ads/CAd.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "services/ui/TipsView.h"

namespace Voltrel::Engagement {

// Plays rewarded videos with a toast when one earns nothing, and colours the images of an object
// tree.
void PlayRewardedVideo(std::string_view scene, std::string_view position, std::function<void()> paid,
                       std::function<void()> lost) {
    // Builds one callback per failure, each with its own copy of lost. The tip is kept as a view,
    // so it must point at text that outlives the video, as the literals below do.
    auto failed = [lost](std::string_view tip) {
        return [lost, tip] {
            ToolUtil::TipsView::OpenTipsView(tip);
            if (lost) lost();
        };
    };
    Ad::CAd::Ad().ShowRewardAd(scene, position, std::move(paid), failed("Skip ads, lose rewards."),
                               failed("Ad is not ready yet, please try again later."));
}

void TintImages(engine::SceneObject& object, engine::Color color) {
    for (auto* image : object.componentsInChildren<engine::Image>(true)) image->setColor(color);
}

}  // namespace Voltrel::Engagement
