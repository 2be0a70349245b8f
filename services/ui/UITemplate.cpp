// Pop-up panel open and close animation.
#include "services/ui/UITemplate.h"

#include "engine/tween/Tweens.h"
#include "services/audio/MusicUtil.h"

namespace ToolUtil {

// Enabling the panel restarts its content at half size and grows it to full; closing shrinks it to
// half again and only then deactivates the panel, so the next showing can replay the growth.
void UITemplate::onEnable() {
    if (!_all) return;
    _all->setLocalScale({0.5f, 0.5f, 0.5f});
    engine::scaleTo(*_all, 1.0f, kAnimationSeconds).withEase(engine::Ease::InOutBack);
}

void UITemplate::onStart() {
    if (!_colseBtn) return;
    // The handler may be called after this component has gone, so it holds a Ref and tests it.
    const engine::Ref<UITemplate> self(this);
    _colseBtn->clicked().add([self] {
        if (self) self->Close();
    });
}

void UITemplate::Close() {
    MusicUtil::Instance().PlayEffectMusic("DL_Btn", false);
    const engine::Ref<engine::SceneObject> panel(&object());
    // With no content there is no tween to wait for, so the panel hides at once.
    if (!_all) {
        panel->setActive(false);
        return;
    }
    engine::scaleTo(*_all, 0.5f, kAnimationSeconds).withEase(engine::Ease::InOutBack).whenDone([panel] {
        if (panel) panel->setActive(false);
    });
}

}  // namespace ToolUtil
