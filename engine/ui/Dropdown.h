// A choice among text options: shows the chosen one; a tap opens a list of them, a tap on one picks it.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ListenerList.h"
#include "engine/ui/Text.h"

namespace engine {

class Dropdown : public Component, public TapHandler {
public:
    const std::vector<std::string>& options() const { return _options; }
    void setOptions(std::vector<std::string> options);
    void addOption(std::string option);
    void clearOptions() { setOptions({}); }

    // Index of the chosen option, kept within the options (0 while there are none).
    int value() const { return _value; }
    // `notify` false sets the choice without running the listeners (to show a stored choice).
    void setValue(int index, bool notify = true);
    ListenerList<int>& valueChanged() { return _valueChanged; }

    bool interactable() const { return _interactable; }
    void setInteractable(bool interactable) { _interactable = interactable; }
    // The text showing the chosen option.
    void setCaption(Text* caption);
    Text* caption() const { return _caption.get(); }
    // Sprite of each option's row in the open list (empty: a plain white row).
    void setItemSprite(std::string sprite) { _itemSprite = std::move(sprite); }
    // Height of each row of the open list (0: the drop-down's own height), so a long list fits on screen.
    void setItemHeight(float height) { _itemHeight = height; }

    bool isOpen() const { return static_cast<bool>(_list); }
    // The open list: an object named "DropdownList" drawn over the scene, rows "Item 0", "Item 1", ...; it opens
    // below the drop-down and moves up as far as it must to stay inside the root's rectangle. When the rows are
    // more than the root's height holds, the list shows a window of them around the chosen one, which a mouse
    // wheel over the list moves (rows out of the window are hidden).
    SceneObject* list() const { return _list.get(); }
    void open();
    void close();
    // First row in the open list's window, and how many rows it shows.
    int firstShownRow() const { return _firstRow; }
    int shownRows() const { return _shownRows; }
    // Moves the window by `rows` (positive: towards the last option), kept within the options.
    void scrollRows(int rows);

    void onTap() override;

protected:
    void onDisable() override { close(); }
    void onDestroy() override { close(); }

private:
    void refreshCaption();
    void placeRows();

    std::vector<std::string> _options;
    int _value = 0;
    bool _interactable = true;
    ListenerList<int> _valueChanged;
    Ref<Text> _caption;
    std::string _itemSprite;
    float _itemHeight = 0;
    Ref<SceneObject> _list;
    int _firstRow = 0;
    int _shownRows = 0;
};

// On an open list: the mouse wheel over it moves its window of rows.
class DropdownWheel : public Component, public WheelHandler {
public:
    Ref<Dropdown> Owner;
    void onWheel(float steps) override;
};

}  // namespace engine
