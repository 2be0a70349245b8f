// Every caption of every scene, the run-long cash-out layer included, laid out with the real fonts in a 540 × 960
// window, fits its box in every language, and none shows its English text in another language.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <vector>

#include "app/desktop/FontSet.h"
#include "app/desktop/SdlRenderer.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "scenes/SceneCatalog.h"
#include "services/localization/LanguageManager.h"
#include "services/localization/LanguageType.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/KeptInEnglish.h"

namespace {

// The test loads each scene, scales its panels to full size, then switches through the languages
// and lays out the captions with real fonts on an off-screen surface. English texts are remembered
// per caption and compared with those of the other languages. Problems are gathered in two lists
// and reported together at the end, so one run shows them all; the path built here tells which
// caption each line means.
std::string pathOf(const engine::SceneObject& object) {
    std::string path = object.name();
    // The walk stops below the topmost object, whose name is left out: Title inside Panel inside a
    // root gives "Panel/Title". An object without a parent gives just its own name.
    for (const engine::SceneObject* up = object.parent(); up && up->parent(); up = up->parent()) path = up->name() + "/" + path;
    return path;
}

// Panels wait scaled to nothing until they open; a caption is checked at the size it is read at.
void openEveryPanel(engine::SceneObject& object) {
    object.setLocalScale({1, 1, 1});
    for (const auto& child : object.children()) openEveryPanel(*child);
}

class CaptionFit : public testsupport::EngineTest {
protected:
    // A software renderer draws into this surface, so no window is opened.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = nullptr;

    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
        engine.screen().setWindowSize({540, 960});
        scenes::registerAll(engine);
    }
    // The renderer goes before the surface it draws on. The test's own fonts are local to its body
    // and already closed when TTF_Quit runs.
    void TearDown() override {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        TTF_Quit();
    }

    // The pointers belong to the loaded scenes, so a list must not be kept across a scene load.
    std::vector<engine::Text*> everyText() {
        std::vector<engine::Text*> texts;
        for (engine::SceneObject* root : engine.roots())
            for (engine::Text* text : root->componentsInChildren<engine::Text>(true)) texts.push_back(text);
        return texts;
    }
};

TEST_F(CaptionFit, EveryCaptionOfEverySceneFitsAndIsTranslatedInEveryLanguage) {
    app::FontSet fonts;
    ASSERT_FALSE(fonts.empty()) << "the Debian fonts are installed by brixel.sh";
    const testsupport::KeptInEnglish kept;
    ASSERT_TRUE(kept.loaded) << "the list of texts kept in English is checked in";
    app::SdlRenderer renderer(sdl, engine.screen(), engine.resourcesDir(), fonts);
    engine.prefs().setInt("SwitchScenes", 2);
    std::vector<std::string> overflowing;
    std::vector<std::string> untranslated;
    int checked = 0;
    for (const int scene : {scenes::kMainMenu, scenes::kGame}) {
        engine.loadScene(scene);
        frames(2);
        for (engine::SceneObject* root : engine.roots()) openEveryPanel(*root);
        // The map is made anew for each scene because its keys are the addresses of that scene's
        // captions.
        std::map<const engine::Text*, std::string> english;
        for (int value = 0; value < ToolUtil::kLanguageCount; ++value) {
            const auto language = static_cast<ToolUtil::LanguageType>(value);
            const std::string name(ToolUtil::nameOf(language));
            ToolUtil::LanguageManager::Instance().SetLanguage(language);
            for (engine::Text* text : everyText()) {
                const std::string shown = text->plainText();
                // English must come before the languages compared with it: looking up a caption
                // not yet stored inserts an empty string, which no visible text equals.
                if (language == ToolUtil::LanguageType::En) english[text] = shown;
                else if (shown == english[text] && !kept.allows(shown, name))
                    untranslated.push_back(name + " " + pathOf(text->object()) + " \"" + shown + "\"");
                // Only best-fit captions are measured, but the translation check above has already
                // covered the rest.
                if (!text->bestFit() || shown.empty()) continue;
                ++checked;
                const engine::TextLayout laid = text->layout(renderer);
                if (!laid.fits)
                    overflowing.push_back(name + " " + pathOf(text->object()) + " \"" + shown + "\" needs " +
                                          std::to_string(laid.width) + " x " + std::to_string(laid.height));
            }
        }
    }
    // At least 721 layouts must have been measured; otherwise empty lists could mean that no
    // captions were found.
    EXPECT_GT(checked, 18 * 40) << "the captions were found";
    std::string report;
    for (const auto& line : overflowing) report += "\n  " + line;
    EXPECT_TRUE(overflowing.empty()) << overflowing.size() << " captions overflow:" << report;
    report.clear();
    for (const auto& line : untranslated) report += "\n  " + line;
    EXPECT_TRUE(untranslated.empty()) << untranslated.size() << " texts show their English:" << report;
}

}  // namespace
