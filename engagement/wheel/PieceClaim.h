// The claim pop-up of the phone-prize panel: shows one piece offer and collects it directly, after a video, or
// doubled by a video.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Scheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "reward/rules/CanShowResult.h"

namespace Voltrel::Engagement {

class PieceClaim : public engine::Component {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::SceneObject> MovePos;  // where the flying piece icons land
    std::string Img;                           // sprite of the flying piece icons
    engine::Ref<engine::SceneObject> FlyFrom;  // where they start (the panel's parent)
    engine::Ref<engine::SceneObject> iphone12AdObj, flashLight, multipleObj, iphone12Trans;
    engine::Ref<engine::Button> noADBtn, watchAdBtn, closeBtn;
    engine::Ref<engine::Text> puzzleCountText, increaseText;
    // The completion action of the claim in progress (a sign-in day, a task), run at most once.
    Action _del;
    // Runs after every collect, so the panel re-reads the piece balance.
    Action Collected;

    // Opens the pop-up for one reward event; false when the reward module does not offer it (nothing opens).
    bool InitIphone12Ad(const std::string& currency, const std::string& state);
    // The same with an offer already asked for.
    bool InitIphone12Ad(const std::string& currency, const std::string& state, const QivNS::CanShowResult& offer);
    bool IsOpen() const { return _offering; }
    const QivNS::CanShowResult& Offer() const { return _canShowResult; }
    const std::string& State() const { return _state; }

    void ClickNoAdBtn();
    void ClickWatchAdBtn();
    void CloseIphone12Ad();

protected:
    void onStart() override;
    void onDestroy() override;

private:
    void ShowIphone12Ad();
    void Hide();
    void RunDel();
    void FlyThenCollect();
    void CollectCash();

    QivNS::CanShowResult _canShowResult;
    std::string _currency, _state;
    int _multiple = 1;
    bool _offering = false;
    std::int64_t _promise = 0;  // the collected pieces, stored as pending while their icons fly
    engine::TimerId _noThanksTimer{};
};

}  // namespace Voltrel::Engagement
