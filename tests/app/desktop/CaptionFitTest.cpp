// Every caption of every scene, in every language, laid out with the real fonts in a 540 × 960 window, fits its box.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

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

namespace {

std::string pathOf(const engine::SceneObject& object) {
    std::string path = object.name();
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
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = nullptr;

    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
        engine.screen().setWindowSize({540, 960});
        scenes::registerAll(engine);
    }
    void TearDown() override {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        TTF_Quit();
    }
};

TEST_F(CaptionFit, EveryCaptionOfEverySceneFitsInEveryLanguage) {
    app::FontSet fonts;
    ASSERT_FALSE(fonts.empty()) << "the Debian fonts are installed by brixel.sh";
    app::SdlRenderer renderer(sdl, engine.screen(), engine.resourcesDir(), fonts);
    engine.prefs().setInt("SwitchScenes", 2);
    std::vector<std::string> overflowing;
    int checked = 0;
    for (const int scene : {scenes::kMainMenu, scenes::kGame}) {
        engine.loadScene(scene);
        frames(2);
        openEveryPanel(engine.sceneRoot());
        for (int value = 0; value < ToolUtil::kLanguageCount; ++value) {
            const auto language = static_cast<ToolUtil::LanguageType>(value);
            ToolUtil::LanguageManager::Instance().SetLanguage(language);
            for (engine::Text* text : engine.sceneRoot().componentsInChildren<engine::Text>(true)) {
                if (!text->bestFit() || text->text().empty()) continue;
                ++checked;
                const engine::TextLayout laid = text->layout(renderer);
                if (!laid.fits)
                    overflowing.push_back(std::string(ToolUtil::nameOf(language)) + " " + pathOf(text->object()) + " \"" +
                                          text->plainText() + "\" needs " + std::to_string(laid.width) + " x " +
                                          std::to_string(laid.height));
            }
        }
    }
    EXPECT_GT(checked, 18 * 40) << "the captions were found";
    std::string report;
    for (const auto& line : overflowing) report += "\n  " + line;
    EXPECT_TRUE(overflowing.empty()) << overflowing.size() << " captions overflow:" << report;
}

}  // namespace
