// Widget builders shared by the scene layouts.
#include "scenes/common/Widgets.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace scenes {

engine::Image& addImage(engine::SceneObject& parent, std::string name, std::string sprite, engine::Vec2 size,
                        engine::Vec3 position) {
    engine::SceneObject& object = parent.createChild(std::move(name));
    object.setSize(size);
    object.setLocalPosition(position);
    return object.addComponent<engine::Image>(std::move(sprite));
}

engine::Text& addLabel(engine::SceneObject& parent, std::string name, std::string text, float fontSize,
                       engine::Vec2 size, engine::Vec3 position, engine::Color color) {
    engine::SceneObject& object = parent.createChild(std::move(name));
    object.setSize(size);
    object.setLocalPosition(position);
    auto& label = object.addComponent<engine::Text>(std::move(text));
    label.setFontSize(fontSize);
    label.setColor(color);
    label.setCatchesTaps(false);
    return label;
}

engine::Button& addButton(engine::SceneObject& parent, std::string name, std::string sprite, std::string caption,
                          engine::Vec2 size, engine::Vec3 position, std::function<void()> onClick) {
    engine::Image& image = addImage(parent, std::move(name), std::move(sprite), size, position);
    engine::SceneObject& object = image.object();
    auto& button = object.addComponent<engine::Button>();
    if (onClick) button.clicked().add(std::move(onClick));
    if (!caption.empty()) addLabel(object, "Text", std::move(caption), size.y * 0.42f, size);
    return button;
}

}  // namespace scenes
