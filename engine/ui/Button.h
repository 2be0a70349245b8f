// A tap target that runs its click listeners while interactable; a greyed button still swallows the tap.
#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ListenerList.h"

namespace engine {

class Button : public Component, public TapHandler {
public:
    // add / remove / clear; a listener added while the listeners run waits for the next click.
    ListenerList<>& clicked() { return _clicked; }

    bool interactable() const { return _interactable; }
    void setInteractable(bool interactable);
    // The graphic greyed while not interactable; by default the first graphic on the button's object.
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* graphic);
    Color disabledTint() const { return _disabledTint; }
    void setDisabledTint(Color tint);

    // What a tap does: runs the listeners if interactable.
    void onTap() override;

protected:
    void onEnable() override { applyTint(); }

private:
    void applyTint();

    ListenerList<> _clicked;
    bool _interactable = true;
    Ref<Graphic> _target;
    Color _disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
};

}  // namespace engine
