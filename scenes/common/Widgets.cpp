// Widget builders shared by the scene layouts.
#include "scenes/common/Widgets.h"

#include "engine/render/DrawLayer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/localization/LanguageDropdown.h"
#include "services/localization/LanguageMgr.h"
#include "services/localization/LanguageText.h"

namespace scenes {

namespace {

// Eighteen rows of this height fit on the 1920-high canvas with room to spare.
constexpr float kLanguageRowHeight = 84;
// A caption may shrink to this fraction of its size before it wraps.
constexpr float kSmallestCaption = 0.55f;
// The share of a button's width its caption may use.
constexpr float kCaptionWidth = 0.88f;

}  // namespace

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

engine::Text& addCaption(engine::SceneObject& parent, std::string name, std::string english, float fontSize,
                         engine::Vec2 size, engine::Vec3 position, engine::Color color) {
    // "Text with *=value", as `LanguageTool` reads it: the translated text with the value in place of "*".
    const auto equals = english.find('=');
    const std::string shown = equals == std::string::npos
                                  ? ToolUtil::LanguageMgr::GetValueToKey(english)
                                  : ToolUtil::LanguageMgr::GetValueToKey(english.substr(0, equals), english.substr(equals + 1));
    engine::Text& label = addLabel(parent, std::move(name), shown, fontSize, size, position, color);
    label.setBestFit(true, fontSize * kSmallestCaption);
    // Object names such as a button's "Text" are what scripts use, so the key travels in a component of its own.
    label.object().addComponent<ToolUtil::LanguageText>().Key = std::move(english);
    return label;
}

engine::Button& addButton(engine::SceneObject& parent, std::string name, std::string sprite, std::string caption,
                          engine::Vec2 size, engine::Vec3 position, std::function<void()> onClick) {
    engine::Image& image = addImage(parent, std::move(name), std::move(sprite), size, position);
    engine::SceneObject& object = image.object();
    auto& button = object.addComponent<engine::Button>();
    if (onClick) button.clicked().add(std::move(onClick));
    // The caption keeps clear of the button's rounded ends.
    if (!caption.empty()) addCaption(object, "Text", std::move(caption), size.y * 0.42f, {size.x * kCaptionWidth, size.y});
    return button;
}

void closeWithBack(engine::SceneObject& panel, engine::Button* close) {
    closeWithBack(panel, std::initializer_list<engine::Button*>{close});
}

void closeWithBack(engine::SceneObject& panel, std::initializer_list<engine::Button*> closes) {
    auto& back = panel.addComponent<engine::BackButton>();
    for (engine::Button* close : closes)
        if (close) back.Targets.emplace_back(close);
    asPage(panel);
}

void asPage(engine::SceneObject& panel) {
    if (!panel.component<engine::DrawLayer>()) panel.addComponent<engine::DrawLayer>(engine::DrawLayer::kPages);
}

std::function<void()> hideOnClick(engine::SceneObject& panel) {
    return [ref = engine::Ref<engine::SceneObject>(&panel)] {
        if (ref) ref->setActive(false);
    };
}

engine::Dropdown& addLanguageDropdown(engine::SceneObject& parent, engine::Vec2 size, engine::Vec3 position) {
    engine::SceneObject& object = addImage(parent, "LanguageDropdown", "Sprites/Button_Blue", size, position).object();
    auto& dropdown = object.addComponent<engine::Dropdown>();
    engine::Text& label = addLabel(object, "Label", "", size.y * 0.45f, size);
    label.setBestFit(true, size.y * 0.45f * kSmallestCaption);
    dropdown.setCaption(&label);
    dropdown.setItemSprite("Sprites/Button_Blue");
    dropdown.setItemHeight(kLanguageRowHeight);
    object.addComponent<ToolUtil::LanguageDropdown>();
    return dropdown;
}

}  // namespace scenes
