// Small builders for the objects every scene layout repeats: images, labels and buttons.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {
class Button;
class Dropdown;
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace scenes {

// A child of `parent` at `position` (from the parent's centre) with an image of `sprite` at `size`.
engine::Image& addImage(engine::SceneObject& parent, std::string name, std::string sprite, engine::Vec2 size,
                        engine::Vec3 position = {});
// A child label; texts do not catch taps.
engine::Text& addLabel(engine::SceneObject& parent, std::string name, std::string text, float fontSize,
                       engine::Vec2 size, engine::Vec3 position = {},
                       engine::Color color = {1, 1, 1, 1});
// A child label showing `english` in the current language; the scene's `LanguageTool` re-localizes it.
// "Day *=3" shows the translation of "Day *" with 3 in place of "*".
engine::Text& addCaption(engine::SceneObject& parent, std::string name, std::string english, float fontSize,
                         engine::Vec2 size, engine::Vec3 position = {}, engine::Color color = {1, 1, 1, 1});
// A button object named `name` with a sprite, a centred caption child "Text" (the English `caption`, localized)
// and one click listener.
engine::Button& addButton(engine::SceneObject& parent, std::string name, std::string sprite, std::string caption,
                          engine::Vec2 size, engine::Vec3 position, std::function<void()> onClick);

// While `panel` is shown, the back key presses `close` (none: the panel swallows the key). The panel is a page.
void closeWithBack(engine::SceneObject& panel, engine::Button* close);
// A panel with several close buttons, of which one shows at a time: the back key presses the shown one.
void closeWithBack(engine::SceneObject& panel, std::initializer_list<engine::Button*> closes);
// A page stands in front of the game and the wallet bar; pages keep their tree order among themselves (the
// scene's, then the run-long cash-out layer's).
void asPage(engine::SceneObject& panel);
// A button that hides `panel`, as a tap on a panel's own close icon does.
std::function<void()> hideOnClick(engine::SceneObject& panel);

// The language drop-down "LanguageDropdown": the current language's label, a tap lists all eighteen.
engine::Dropdown& addLanguageDropdown(engine::SceneObject& parent, engine::Vec2 size, engine::Vec3 position);

}  // namespace scenes
