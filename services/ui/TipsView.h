// Toasts that rise from the middle of the screen, in front of everything, and fade out within two seconds (several may be on screen at once), and the loading overlay.
#pragma once

#include <cstdint>

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "services/messaging/Singleton.h"

namespace ToolUtil {

class TipsView : public Voltrel::Singleton<TipsView> {
public:
    // A toast: an image on the root with a text somewhere below it. Scene data; a plain panel by default.
    engine::Template _tipsUI = defaultToast();
    engine::Vec3 _startPos{0, -50, 0};
    engine::Vec3 _endPos{0, 50, 0};
    float _loadingZ = 0;
    bool _loadingAnim = false;

    // A toast with the current language's text of `tips` (the English sentence).
    static void OpenTipsView(std::string_view tips);
    void CreateTipsUI(const std::string& tips);
    // The same toast in another look: a copy of `look` (an image on the root with a text below it).
    void CreateTipsUI(const std::string& tips, const engine::Template& look);
    void OpenLoadUI();
    void CloseLoadUI();

    engine::SceneObject* loadUI() const { return _loadUI.get(); }
    engine::SceneObject* loading() const { return _loading.get(); }

    static engine::Template defaultToast();

protected:
    void onStart() override;
    void onUpdate(double dt) override;

private:
    void findParts();
    void placeOnTop();

    engine::Ref<engine::SceneObject> _loadUI;
    engine::Ref<engine::SceneObject> _loading;
    // The last toast raised and its frame: a caller and the code it calls may both report the same outcome.
    std::string _lastTips;
    std::uint64_t _lastFrame = 0;
};

}  // namespace ToolUtil
