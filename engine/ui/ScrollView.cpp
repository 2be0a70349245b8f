// Scroll offsets are clamped on every change, so a shrinking content never leaves a gap.
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Scrolls a content object by an offset from the position it had when attached. Changes to the
// offset or to an axis lock go through setScrollOffset, which clamps to the current sizes and lets
// place() move the content.
void ScrollView::setContent(SceneObject* content) {
    _content = content;
    _contentOrigin = content ? content->localPosition() : Vec3{};
    _offset = {};
}

void ScrollView::setHorizontal(bool horizontal) {
    _horizontal = horizontal;
    setScrollOffset(_offset);
}

void ScrollView::setVertical(bool vertical) {
    _vertical = vertical;
    setScrollOffset(_offset);
}

Vec2 ScrollView::maxScrollOffset() const {
    const SceneObject* content = _content.get();
    if (!content) return {};
    // Content 1500 high in a viewport of 1000 can scroll 500; smaller content gives a negative
    // room, which becomes 0.
    const Vec2 room = content->rectSize() - object().rectSize();
    return {_horizontal ? std::max(0.0f, room.x) : 0.0f, _vertical ? std::max(0.0f, room.y) : 0.0f};
}

void ScrollView::setScrollOffset(Vec2 offset) {
    // clamp would let NaN through into _offset, so the old offset stays.
    if (std::isnan(offset.x) || std::isnan(offset.y)) return;
    const Vec2 most = maxScrollOffset();
    _offset = {std::clamp(offset.x, 0.0f, most.x), std::clamp(offset.y, 0.0f, most.y)};
    place();
}

void ScrollView::scrollBy(Vec2 delta) {
    if (isActiveAndEnabled()) setScrollOffset(_offset + delta);
}

void ScrollView::place() {
    if (SceneObject* content = _content.get())
        content->setLocalPosition({_contentOrigin.x - _offset.x, _contentOrigin.y + _offset.y, _contentOrigin.z});
}

}  // namespace engine
