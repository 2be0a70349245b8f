// The test back end's panel: success and fail buttons for a video, a close button for an interstitial.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace Voltrel::Ad {

class TestAdView : public engine::Component {
public:
    // The panel that started last; a request with no panel in the scene ends at once with no ad.
    static inline engine::Ref<TestAdView> Instance;

    // Panel objects (made on creation when the scene gives none).
    engine::Ref<engine::SceneObject> bg;
    engine::Ref<engine::SceneObject> rewardSuccess;
    engine::Ref<engine::SceneObject> rewardFail;
    engine::Ref<engine::SceneObject> interClose;

    static void ShowReward(std::function<void()> SucceCall, std::function<void()> SkipCall,
                           std::function<void()> NoAdCall);
    static void ShowInter(std::function<void()> CloseCall);

    void RewardAdSuccess();
    void RewardAdFail();
    void InterClose();

protected:
    void onCreate() override;
    void onStart() override;

private:
    void buildMissingParts();
    void showParts(bool reward);
    void hide();

    std::function<void()> _succeCall;
    std::function<void()> _skipCall;
    std::function<void()> _noAdCall;
    std::function<void()> _closeCall;
};

}  // namespace Voltrel::Ad
