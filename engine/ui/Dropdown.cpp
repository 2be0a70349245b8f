// The open list hangs off the root the drop-down lives under, in a layer of its own, so it is drawn and hit in
// front of every page; its rows stack downwards from the drop-down's bottom edge.
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawLayer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

SceneObject& rootOf(SceneObject& node) {
    SceneObject* top = &node;
    while (top->parent()) top = top->parent();
    return *top;
}

}  // namespace

// The new options go in first, because setValue clamps the old index against them: with 5 chosen
// and 3 options left, the choice becomes 2 and the listeners run. An open list is closed since its
// rows show the old options.
void Dropdown::setOptions(std::vector<std::string> options) {
    _options = std::move(options);
    close();
    setValue(_value);
    refreshCaption();
}

void Dropdown::addOption(std::string option) {
    _options.push_back(std::move(option));
    close();
    // Needed for the first option: index 0 was already the value, but the caption was blank.
    refreshCaption();
}

void Dropdown::setValue(int index, bool notify) {
    // Without options this is 0 rather than -1, so the clamp below keeps a valid range.
    const int last = std::max(0, static_cast<int>(_options.size()) - 1);
    const int next = std::clamp(index, 0, last);
    const bool changed = next != _value;
    _value = next;
    refreshCaption();
    // Listeners run last, so they already see the new value and caption.
    if (changed && notify) _valueChanged.notify(_value);
}

void Dropdown::setCaption(Text* caption) {
    _caption = caption;
    refreshCaption();
}

void Dropdown::open() {
    if (isOpen() || _options.empty()) return;
    SceneObject& self = object();
    const Vec2 lo = self.worldMin(), hi = self.worldMax();
    const Vec2 rowSize{hi.x - lo.x, _itemHeight > 0 ? _itemHeight : hi.y - lo.y};
    const Text* style = _caption.get();

    SceneObject& root = rootOf(self);
    const int count = static_cast<int>(_options.size());
    const float room = root.worldMax().y - root.worldMin().y;
    // Whole rows that fit, but at least one even when a row is taller than the root. A room of 600
    // with rows of 50 shows 12 of 20 options.
    _shownRows = std::clamp(static_cast<int>(room / rowSize.y), 1, count);
    // Puts the chosen row near the middle, without running past either end: with 12 of 20 rows
    // shown, value 10 starts the window at 4, and value 19 gives 13, cut to 8.
    _firstRow = std::clamp(_value - _shownRows / 2, 0, count - _shownRows);
    const float listHeight = rowSize.y * static_cast<float>(_shownRows);

    SceneObject& list = engine().createObject("DropdownList", &root);
    list.addComponent<DrawLayer>(DrawLayer::kPopUps);
    list.addComponent<DropdownWheel>().Owner = this;
    list.setSize({rowSize.x, listHeight});
    // With the pivot at the top centre, the world position set below is the middle of the list's
    // top edge.
    list.rect().pivot = {0.5f, 1};
    float top = lo.y;
    const float floor = root.worldMin().y;
    // A list that would reach below the root is raised until its bottom rests on the root's bottom
    // edge, but no higher than the root's top. With the floor at 0, a top of 100 and a height of
    // 300, the top becomes 300.
    if (top - listHeight < floor) top = std::min(root.worldMax().y, floor + listHeight);
    list.setWorldPosition({(lo.x + hi.x) / 2, top, self.worldZ()});
    // Each option gets a row, hidden or not, so a row's place among the children equals its option
    // index; placeRows relies on that.
    for (size_t i = 0; i < _options.size(); ++i) {
        SceneObject& row = list.createChild("Item " + std::to_string(i));
        row.setSize(rowSize);
        row.rect().anchorMin = row.rect().anchorMax = {0.5f, 1};
        row.rect().pivot = {0.5f, 1};
        row.addComponent<Image>(_itemSprite);
        const int index = static_cast<int>(i);
        Ref<Dropdown> owner(this);
        row.addComponent<Button>().clicked().add([owner, index] {
            if (Dropdown* dropdown = owner.get()) {
                dropdown->setValue(index);
                dropdown->close();
            }
        });
        SceneObject& label = row.createChild("Label");
        label.stretchToParent();
        auto& text = label.addComponent<Text>(_options[i]);
        text.setColor(style ? style->color() : Color{0, 0, 0, 1});
        if (style) text.setFontSize(std::min(style->fontSize(), rowSize.y * 0.6f));
    }
    // Must be set before placeRows, which does nothing without a list.
    _list = &list;
    placeRows();
}

void Dropdown::scrollRows(int rows) {
    if (!_list) return;
    _firstRow = std::clamp(_firstRow + rows, 0, static_cast<int>(_options.size()) - _shownRows);
    placeRows();
}

void Dropdown::placeRows() {
    SceneObject* list = _list.get();
    if (!list) return;
    const auto& rows = list->children();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Place within the window: with the first row at 4, row 6 lands at 2, two row heights
        // below the list's top; rows before the window come out negative and are hidden.
        const int shownAt = static_cast<int>(i) - _firstRow;
        SceneObject& row = *rows[i];
        row.setActive(shownAt >= 0 && shownAt < _shownRows);
        row.setLocalPosition({0, -row.rectSize().y * static_cast<float>(shownAt), 0});
    }
}

void DropdownWheel::onWheel(float steps) {
    // One row per step; the wheel turned up shows earlier rows.
    if (Dropdown* owner = Owner.get()) owner->scrollRows(-static_cast<int>(std::lround(steps)));
}

void Dropdown::close() {
    SceneObject* list = _list.get();
    // Forgotten before the object is touched, so isOpen is already false during the steps below
    // and a repeated close returns early.
    _list.reset();
    if (!list) return;
    list->setActive(false);  // out of sight and out of reach of taps until it is gone at the end of the frame
    engine().destroy(*list);
}

void Dropdown::onTap() {
    if (!_interactable) return;
    if (isOpen()) close();
    else open();
}

void Dropdown::refreshCaption() {
    // The index is valid whenever options exist, because setValue clamps it and addOption only
    // appends.
    if (Text* caption = _caption.get())
        caption->setText(_options.empty() ? std::string() : _options[static_cast<size_t>(_value)]);
}

}  // namespace engine
