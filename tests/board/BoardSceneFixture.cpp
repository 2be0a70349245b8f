// Fixture plumbing for the scene-level board tests.
#include "tests/board/BoardSceneFixture.h"

#include "app/headless/AdsCommands.h"
#include "app/headless/BoardCommands.h"
#include "engine/prefs/PreferenceStore.h"
#include "scenes/game/GameScene.h"
#include "scenes/menu/MainMenuScene.h"
#include "services/storage/LocalDataModel.h"

namespace boardtest {

BoardSceneTest::BoardSceneTest() {
    engine.scenes().add(0, {"MainScenes", scenes::buildMainMenuScene});
    engine.scenes().add(1, {"GameScene", scenes::buildGameScene});
    app::addBoardCommands(driver);
    app::addAdsCommands(driver);
}

std::vector<std::vector<int>> BoardSceneTest::rows(const std::vector<std::string>& bottomUp) {
    std::vector<std::vector<int>> grid(10, std::vector<int>(10, -1));
    for (size_t r = 0; r < bottomUp.size(); ++r)
        for (size_t c = 0; c < bottomUp[r].size() && c < 10; ++c)
            grid[r][c] = bottomUp[r][c] == '.' ? -1 : bottomUp[r][c] - '0';
    return grid;
}

void BoardSceneTest::resumeMode2(const std::vector<std::string>& bottomUp, int index) {
    auto& prefs = engine.prefs();
    prefs.setInt("SwitchScenes", 2);
    prefs.setInt("Noviclevel", 6);
    prefs.setInt("Continue", 1);
    prefs.setInt("FirstMoneyCount", 1);  // a game to continue is not a first run
    prefs.setInt("index", index);
    prefs.deleteKey("Victory");   // a board in progress, not a level won
    prefs.deleteKey("MapScore");  // saved without its own score: "Score" stands in
    ToolUtil::LocalDataModel::SetLocalDataByKey(ToolUtil::LocalDataKey::Map, rows(bottomUp), prefs);
    enterGame();
}

void BoardSceneTest::enterGame() {
    engine.loadScene(1);
    advance(1.6);  // the entrance slide
}

int BoardSceneTest::pref(const char* key) const { return const_cast<engine::Engine&>(engine).prefs().getInt(key); }

}  // namespace boardtest
