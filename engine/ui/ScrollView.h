// A viewport (this object's rectangle) over a larger content child that scrolls within its bounds.
#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ScrollView : public Component, public WheelHandler {
public:
    // The content keeps its current local position as the unscrolled one.
    void setContent(SceneObject* content);
    SceneObject* content() const { return _content.get(); }
    bool horizontal() const { return _horizontal; }
    void setHorizontal(bool horizontal);
    bool vertical() const { return _vertical; }
    void setVertical(bool vertical);

    // How far the content has moved: x to the left, y upwards (towards its lower part). Each axis stays
    // between 0 and how much larger the content is than the viewport; a locked axis stays at 0.
    Vec2 scrollOffset() const { return _offset; }
    void setScrollOffset(Vec2 offset);
    // Scrolling by drag or wheel; ignored while the component is disabled (a locked list).
    void scrollBy(Vec2 delta);
    Vec2 maxScrollOffset() const;
    // One wheel step moves the content this far.
    static constexpr float kWheelStep = 120;
    void onWheel(float steps) override { scrollBy(_vertical ? Vec2{0, -steps * kWheelStep} : Vec2{-steps * kWheelStep, 0}); }

private:
    void place();

    Ref<SceneObject> _content;
    Vec3 _contentOrigin{};
    Vec2 _offset{};
    bool _horizontal = false;
    bool _vertical = true;
};

}  // namespace engine
